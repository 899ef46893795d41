#include "menus/menusound.h"

#include <dlfcn.h>

namespace {

MenuSoundRecorder recorder = nullptr;

// The sound library is looked for at run time, so the program runs without it.
struct Canberra {
    using Create = int (*)(void**);
    using Play = int (*)(void*, unsigned, ...);
    void* library = nullptr;
    void* context = nullptr;
    Play play = nullptr;

    Canberra() {
        library = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (!library)
            return;
        auto create = reinterpret_cast<Create>(dlsym(library, "ca_context_create"));
        play = reinterpret_cast<Play>(dlsym(library, "ca_context_play"));
        if (!create || !play || create(&context) != 0) {
            context = nullptr;
            play = nullptr;
        }
    }
    ~Canberra() {
        if (context && library)
            if (auto destroy = reinterpret_cast<int (*)(void*)>(dlsym(library, "ca_context_destroy")))
                destroy(context);
        // The library stays loaded: its threads may still be finishing a sound.
    }
};

} // namespace

void playMenuSound(MenuSound sound) {
    if (recorder) {
        recorder(sound);
        return;
    }
    static Canberra canberra;
    if (!canberra.play)
        return;
    // Playing is asynchronous in the library; the call only queues the event.
    canberra.play(canberra.context, 0, "event.id",
                  sound == MenuSound::MenuPopup ? "menu-popup" : "menu-click",
                  static_cast<const char*>(nullptr));
}

void setMenuSoundRecorder(MenuSoundRecorder r) {
    recorder = r;
}
