#pragma once

// Pictures in blob columns: showing a stored image and storing an image
// file. Both catch their own errors and tell the user in a plain message
// box.

#include "platform/db/Dataset.h"

#include <QImage>
#include <QString>

/// Picture := the image stored in the field. A null or empty field leaves
/// Picture empty without a message; bytes that are no readable image leave
/// it empty and show why.
void CopyToPicture(const zapra::db::Field &field, QImage &Picture);

/// Stores the image file in the field (its dataset must be in edit or
/// insert state). The file must be an image Qt can read; its bytes are
/// stored as they are, so the picture keeps its format and quality. A file
/// that cannot be read as an image clears the field and shows why.
void LoadFromImageFile(zapra::db::Field field, const QString &FileName);
