// What a fifth play met: Home on a level started as the game starts it.
