#include "menus/menusound.h"

#include <QThreadPool>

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
    // Connecting to the sound server (the first time) and queueing the event
    // can wait on the desktop; one worker thread does it, so menus never wait.
    static QThreadPool worker;
    worker.setMaxThreadCount(1);
    const char* id = sound == MenuSound::MenuPopup ? "menu-popup" : "menu-click";
    worker.start([id] {
        static Canberra canberra;
        if (canberra.play)
            canberra.play(canberra.context, 0, "event.id", id, static_cast<const char*>(nullptr));
    });
}

void setMenuSoundRecorder(MenuSoundRecorder r) {
    recorder = r;
}
