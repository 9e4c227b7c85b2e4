/*
 * Pairs std::unique_ptr with small deleters that call each library's own release function, so
 * leaving a scope by any path lets go of the object. Surfaces, contexts and GObjects lose one
 * reference, while strings and errors are freed outright.
 */
#pragma once
// Owning pointers for the objects of cairo and GLib that the page tool makes.

#include <cairo.h>
#include <glib-object.h>

#include <memory>

namespace tpage {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

struct ObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using ObjectPtr = std::unique_ptr<T, ObjectDeleter>;

struct StringDeleter {
    void operator()(gchar* p) const { g_free(p); }
};
using StringPtr = std::unique_ptr<gchar, StringDeleter>;

// unique_ptr skips its deleter when empty, so g_error_free never gets a null here.
struct ErrorDeleter {
    void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorDeleter>;

}  // namespace tpage
