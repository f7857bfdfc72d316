// The file dialogs without GTK's recent-files view: the side bar's "Recent" place hidden and Alt+R unbound.
#include "frontend/desktop/chooser_recent_files.h"

#include <cstddef>

#include "engine/host/program_modules.h"

namespace {
// GTK's and GObject's calls and values, as their libraries define them (the program does not build against their
// headers; the toolkit has loaded the libraries).
constexpr char kGtkLibrary[] = "libgtk-3.so.0";
constexpr char kGobjectLibrary[] = "libgobject-2.0.so.0";
using GType = size_t;
using GetType = GType (*)();
using ChildVisit = void (*)(void* widget, void* data);
using ContainerForall = void (*)(void* container, ChildVisit visit, void* data);
using InstanceIsA = int (*)(void* instance, GType type);
using ObjectSet = void (*)(void* object, const char* first_property, ...);
using SignalHandler = void (*)();
using SignalConnectData = unsigned long (*)(void* instance, const char* signal, SignalHandler handler, void* data,
                                            void* destroy_data, int flags);
using TypeClassRef = void* (*)(GType type);
using BindingSetByClass = void* (*)(void* object_class);
using BindingEntryRemove = void (*)(void* binding_set, unsigned key, unsigned modifiers);
constexpr int kGlibFalse = 0;
constexpr unsigned kKeyR = 0x072;              // GDK_KEY_r
constexpr unsigned kAltModifier = 1u << 3;     // GDK_MOD1_MASK
constexpr char kShowRecent[] = "show-recent";  // the side bar's property for its "Recent" place

struct Gtk {
  GetType places_sidebar_type = nullptr;
  GetType container_type = nullptr;
  GetType file_chooser_widget_type = nullptr;
  ContainerForall container_forall = nullptr;
  InstanceIsA instance_is_a = nullptr;
  ObjectSet object_set = nullptr;
  SignalConnectData signal_connect_data = nullptr;
  TypeClassRef type_class_ref = nullptr;
  BindingSetByClass binding_set_by_class = nullptr;
  BindingEntryRemove binding_entry_remove = nullptr;

  bool complete() const {
    return places_sidebar_type && container_type && file_chooser_widget_type && container_forall && instance_is_a &&
           object_set && signal_connect_data && type_class_ref && binding_set_by_class && binding_entry_remove;
  }
};

template <typename Call>
Call symbol(const char* library, const char* name) {
  return reinterpret_cast<Call>(loaded_library_symbol(library, name));
}

// GTK's calls, looked up once; null when GTK is not under the toolkit (or lacks one of them).
const Gtk* gtk() {
  static const Gtk calls = [] {
    Gtk g;
    g.places_sidebar_type = symbol<GetType>(kGtkLibrary, "gtk_places_sidebar_get_type");
    g.container_type = symbol<GetType>(kGtkLibrary, "gtk_container_get_type");
    g.file_chooser_widget_type = symbol<GetType>(kGtkLibrary, "gtk_file_chooser_widget_get_type");
    g.container_forall = symbol<ContainerForall>(kGtkLibrary, "gtk_container_forall");
    g.binding_set_by_class = symbol<BindingSetByClass>(kGtkLibrary, "gtk_binding_set_by_class");
    g.binding_entry_remove = symbol<BindingEntryRemove>(kGtkLibrary, "gtk_binding_entry_remove");
    g.instance_is_a = symbol<InstanceIsA>(kGobjectLibrary, "g_type_check_instance_is_a");
    g.object_set = symbol<ObjectSet>(kGobjectLibrary, "g_object_set");
    g.signal_connect_data = symbol<SignalConnectData>(kGobjectLibrary, "g_signal_connect_data");
    g.type_class_ref = symbol<TypeClassRef>(kGobjectLibrary, "g_type_class_ref");
    return g;
  }();
  return calls.complete() ? &calls : nullptr;
}

void hide_recent_place(void* sidebar) {
  gtk()->object_set(sidebar, kShowRecent, kGlibFalse, static_cast<void*>(nullptr));
}

// The chooser shows the place again whenever it lays itself out anew: it is hidden again at once (hiding a hidden
// place changes nothing and tells nothing).
void on_show_recent_changed(void* sidebar, void*, void*) { hide_recent_place(sidebar); }

// Hides the "Recent" place of every side bar in the widget's tree.
void hide_recent_places(void* widget, void*) {
  const Gtk* g = gtk();
  if (g->instance_is_a(widget, g->places_sidebar_type())) {
    hide_recent_place(widget);
    g->signal_connect_data(widget, "notify::show-recent", reinterpret_cast<SignalHandler>(&on_show_recent_changed),
                           nullptr, nullptr, 0);
    return;
  }
  if (g->instance_is_a(widget, g->container_type())) g->container_forall(widget, &hide_recent_places, nullptr);
}

// Alt+R is the chooser's key to the recent files: its binding is taken from the chooser's class, once.
void unbind_recent_key() {
  static const bool unbound = [] {
    const Gtk* g = gtk();
    void* chooser_class = g->type_class_ref(g->file_chooser_widget_type());  // kept: the class stays initialised
    g->binding_entry_remove(g->binding_set_by_class(chooser_class), kKeyR, kAltModifier);
    return true;
  }();
  static_cast<void>(unbound);
}
}  // namespace

void keep_chooser_off_recent_files(void* dialog) {
  if (!dialog || !gtk()) return;
  unbind_recent_key();
  hide_recent_places(dialog, nullptr);
}
