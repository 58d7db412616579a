/*
 * Moves pictures between blob fields and QImage or image files. Both directions share one decoding
 * step, which doubles as the test whether the bytes are an image at all.
 */
#include "data/pictures/TBolbFieldHelperU.h"

#include "common/ZA_MsgDlgBoxs.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

namespace {

void ShowPlainMessage(const QString &text)
{
    MessageFormShow(text, mtCustom, mbOKOnly, 0, false);
}

/// The image in `bytes`; a null image and the reason when they are none.
QImage DecodeImage(const QByteArray &bytes, QString &error)
{
    // QImageReader reads from a device, so the bytes are wrapped in a buffer; no format is named,
    // which leaves its detection to Qt.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull())
        error = reader.errorString();
    return image;
}

} // namespace

void CopyToPicture(const zapra::db::Field &field, QImage &Picture)
{
    // Emptied first, so that no early return leaves the picture shown before.
    Picture = QImage();
    const QVariant value = field.value();
    if (value.isNull())
        return;
    const QByteArray bytes = value.toByteArray();
    if (bytes.isEmpty())
        return;
    QString error;
    const QImage image = DecodeImage(bytes, error);
    if (image.isNull()) {
        ShowPlainMessage(error);
        return;
    }
    Picture = image;
}

void LoadFromImageFile(zapra::db::Field field, const QString &FileName)
{
    QString error;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
    } else {
        const QByteArray bytes = file.readAll();
        if (!DecodeImage(bytes, error).isNull()) {
            field.setValue(bytes);
            return;
        }
    }
    // Reached both when the file cannot be opened and when its content does not decode; error
    // holds the reason from whichever step failed.
    field.clear();
    ShowPlainMessage(error);
}
