#pragma once

// The program's bitmap resources, by name: picture files found through the
// Qt search path "bitmaps" (by default the resource folder ":/bitmaps"; a
// folder of picture files can be added), as NAME.png or NAME.bmp. Picture
// names hold only ASCII letters, digits and "_".

#include <QPixmap>
#include <QStringList>

/// The picture of `name`; a null pixmap when there is none.
QPixmap LoadBitmapResource(const QString &name);
/// Adds a folder the pictures are looked up in (before the ones added
/// earlier).
void AddBitmapResourceFolder(const QString &folder);

/// The names trimmed. A name with any other character than an ASCII letter,
/// a digit or "_" raises std::invalid_argument "Resource name allow only
/// english letters, digits and underbar, but found in %d. string at pos %d
/// char '%s' !" with the one-based name number, position and character.
QStringList CheckedPictureResourceNames(const QStringList &names);
