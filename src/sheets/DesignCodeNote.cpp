/*
 * Sets the shared note back to 0, meaning no note.
 */
#include "sheets/DesignCodeNote.h"

void ResetDesignCodeNote() { DesignCodeNote = 0; }
