#pragma once
// The pixman functions the software painter uses, looked up at run time in the pixman library
// that cairo already loads (engine-internal). Linking pixman directly would need it in the build's
// dependency list; until then this keeps the build to the libraries it names.
#include <pixman.h>

namespace engine::pix {

struct Api {
  decltype(&::pixman_image_create_bits) image_create_bits = nullptr;
  decltype(&::pixman_image_create_solid_fill) image_create_solid_fill = nullptr;
  decltype(&::pixman_image_unref) image_unref = nullptr;
  decltype(&::pixman_image_get_data) image_get_data = nullptr;
  decltype(&::pixman_image_get_stride) image_get_stride = nullptr;
  decltype(&::pixman_image_set_transform) image_set_transform = nullptr;
  decltype(&::pixman_image_set_filter) image_set_filter = nullptr;
  decltype(&::pixman_image_set_clip_region32) image_set_clip_region32 = nullptr;
  decltype(&::pixman_image_fill_rectangles) image_fill_rectangles = nullptr;
  decltype(&::pixman_image_composite32) image_composite32 = nullptr;
  decltype(&::pixman_composite_triangles) composite_triangles = nullptr;
  decltype(&::pixman_add_triangles) add_triangles = nullptr;
  decltype(&::pixman_transform_from_pixman_f_transform) transform_from_pixman_f_transform = nullptr;
  decltype(&::pixman_region32_init_rect) region32_init_rect = nullptr;
  decltype(&::pixman_region32_fini) region32_fini = nullptr;
  bool ok = false;
};

// The functions (ok false, with a log line once, when pixman cannot be found).
const Api& Get();
inline bool Available() { return Get().ok; }

}  // namespace engine::pix
