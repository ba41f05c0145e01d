/*
 * Fills a table of pixman function pointers by looking each symbol up in the shared library at run
 * time. The first call to Get does the work and later calls return the same table. Callers must
 * check ok before calling through it, because a failed lookup leaves null pointers behind.
 */
#include "engine/render/pixman_api.hpp"

#include <cairo.h>
#include <dlfcn.h>

#include <type_traits>

#include "engine/core/log.hpp"

namespace engine::pix {

const Api& Get() {
  static const Api api = [] {
    Api a;
    // Cairo links pixman: make sure it is loaded, then find it.
    cairo_surface_destroy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    // RTLD_NOLOAD gives a handle only if the library is already in the process; the next line
    // loads it otherwise. The handle is never closed, so the pointers stay valid.
    void* lib = dlopen("libpixman-1.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!lib) lib = dlopen("libpixman-1.so.0", RTLD_NOW);
    if (!lib) {
      LogWarn("pixman not found ({}): software drawing goes through SDL's blitters", dlerror());
      return a;
    }
    bool all = true;
    // Takes the pointer's type from the field it fills; one missing symbol is enough to leave ok
    // false.
    auto load = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      all = all && fn != nullptr;
    };
    load(a.image_create_bits, "pixman_image_create_bits");
    load(a.image_create_solid_fill, "pixman_image_create_solid_fill");
    load(a.image_unref, "pixman_image_unref");
    load(a.image_get_data, "pixman_image_get_data");
    load(a.image_get_stride, "pixman_image_get_stride");
    load(a.image_set_transform, "pixman_image_set_transform");
    load(a.image_set_filter, "pixman_image_set_filter");
    load(a.image_set_clip_region32, "pixman_image_set_clip_region32");
    load(a.image_fill_rectangles, "pixman_image_fill_rectangles");
    load(a.image_composite32, "pixman_image_composite32");
    load(a.composite_triangles, "pixman_composite_triangles");
    load(a.add_triangles, "pixman_add_triangles");
    load(a.transform_from_pixman_f_transform, "pixman_transform_from_pixman_f_transform");
    load(a.region32_init_rect, "pixman_region32_init_rect");
    load(a.region32_fini, "pixman_region32_fini");
    a.ok = all;
    if (!all) LogWarn("pixman lacks a function the software painter needs: software drawing goes through SDL's blitters");
    return a;
  }();
  return api;
}

}  // namespace engine::pix
