// The desktop's event sounds for opening a menu and choosing a command,
// played without waiting; silent where the desktop offers none.
#pragma once

enum class MenuSound { MenuPopup, MenuCommand };

void playMenuSound(MenuSound sound);
// Tests see which sounds were asked for instead of hearing them.
using MenuSoundRecorder = void (*)(MenuSound);
void setMenuSoundRecorder(MenuSoundRecorder recorder);
