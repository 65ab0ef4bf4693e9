// Registration of the UI module's component classes.
#include "platform/ui/register_ui.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace grapnel {

// Makes the UI component classes known to the given registry, one Register call per type. A new UI
// component needs its own call here and its header included above.
void RegisterUiClasses(ClassRegistry& registry) {
  registry.Register<Canvas>();
  registry.Register<UiRect>();
  registry.Register<UiImage>();
  registry.Register<UiText>();
  registry.Register<Button>();
  registry.Register<Slider>();
  registry.Register<TextField>();
}

}  // namespace grapnel
