// What a fifth play met: presses behind the pause menu.
