// Typed text: a line shown one character at a time in a label, with the speaker's typing sound.
#pragma once

#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/sequence.h"

namespace grapnel {

class AudioSource;
class TextLabel;

/// The characters of a UTF-8 text in order, each with all of its bytes.
std::vector<std::string> TypedCharacters(const std::string& text);

/// Types `line` after the label's text, one character at a time, for `co_await` inside a sequence:
/// before each character `sound` starts unless it is playing, after each one the routine waits
/// `seconds_per_character` of unscaled time (typing goes on while the game is held still). Clear
/// the label first for a fresh line. A missing label or sound is skipped; the waits still run.
Sequence TypeLine(Ref<TextLabel> label, Ref<AudioSource> sound, std::string line, double seconds_per_character);
/// Empties the label for the next line; a missing label is skipped.
void ClearLine(const Ref<TextLabel>& label);

}  // namespace grapnel
