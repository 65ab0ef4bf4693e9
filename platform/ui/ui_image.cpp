// UiImage: scene fields.
#include "platform/ui/ui_image.h"

namespace grapnel {

void UiImage::Describe(ClassBuilder<UiImage>& d) {
  d.Field("picture", &UiImage::picture).Field("color", &UiImage::color).Field("raycastTarget", &UiImage::raycast_target);
}

}  // namespace grapnel
