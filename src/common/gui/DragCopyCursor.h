#pragma once

#include <QCursor>

/// The cursor shown while items are dragged to be copied: an arrow with a
/// small box holding a plus. Made once at start-up; before that the
/// platform's drag-copy cursor.
void InstallDragCopyCursor();
QCursor DragCopyCursor();
