// ClassReference: the list of component classes, their fields and operations, as Markdown for
// level designers (docs/classes.md is this text; a test keeps the two equal).
#pragma once

#include <string>

namespace grapnel {
class ClassRegistry;
std::string ClassReferenceMarkdown(const ClassRegistry& registry);
}  // namespace grapnel
