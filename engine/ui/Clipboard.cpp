/*
 * Text goes to SDL's clipboard once its video subsystem is initialized, otherwise to a string that
 * lives as long as the process.
 */
#include "engine/ui/Clipboard.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace eng {
namespace {
std::string& memory() {
    static std::string text;
    return text;
}

bool systemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

void Clipboard::SetText(const std::string& utf8) {
    if (systemClipboard()) {
        if (SDL_SetClipboardText(utf8.c_str()) == 0) return;
        LogWarning("the system clipboard refused the text: ", SDL_GetError(), "; kept in memory");
    }
    memory() = utf8;
}

std::string Clipboard::GetText() {
    if (systemClipboard()) {
        if (char* t = SDL_GetClipboardText()) {
            std::string s = t;
            SDL_free(t);
            // An empty result falls through to the stored string, so text SDL refused can still be
            // pasted.
            if (!s.empty()) return s;
        }
    }
    return memory();
}

bool Clipboard::HasText() { return !GetText().empty(); }

}  // namespace eng
