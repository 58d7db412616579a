/*
 * Loads text resources as lines and runs the picture library on the global drawing records, either
 * to collect entity text or to measure a picture. DXFDll_Run picks the mode, and RunDxfLibrary
 * makes the call through DxfLibraryCall. A failing result raises no exception: it becomes a
 * message that is counted and shown in a box, so a caller learns of it from the change in
 * DxfLibraryMessageCount.
 */
#include "export/DXF_DLL.h"

#include "common/TextFiles.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/store/BRIDGE.h"

#include <QFile>

#include <vector>

DxfLibraryEntry_t DxfLibraryCall = &DxfLibraryEntry;

namespace {

int DxfLibraryMessages = 0;

} // namespace

void LoadStringsFromResource(QStringList &Strings, const QString &ResourceName)
{
    QFile resource(QStringLiteral(":/rcdata/") + ResourceName);
    // Raising before the assignment below leaves Strings as it was when the resource is missing.
    if (ResourceName.isEmpty() || !resource.open(QIODevice::ReadOnly))
        throw EResNotFound(QStringLiteral("Resource %1 not found").arg(ResourceName).toStdString());
    Strings = zapra::SplitTextLines(zapra::DecodeText(resource.readAll()));
}

void AddTextLines(QStringList &Strings, const QString &Text)
{
    Strings.append(zapra::SplitTextLines(Text));
}

void TdxfStringList::AddFromResource(const QString &ResourceName)
{
    // The detour over a local list is needed because LoadStringsFromResource replaces its target,
    // while this method has to append.
    QStringList lines;
    LoadStringsFromResource(lines, ResourceName);
    append(lines);
}

void TdxfStringList::DXFDll_Run(TDrwRect *Bounds)
{
    if (Bounds)
        RunDxfLibrary(nullptr, Bounds);
    else
        RunDxfLibrary(this, nullptr);
}

QString DxfLibraryResultText(std::int32_t result, const char16_t *buffer)
{
    if (result <= 0)
        return QString();
    if (result <= 99999)
        return QStringLiteral("Error # %1 detected!\r\nUnable to open file.").arg(result);
    if (result >= 600001 && result <= 699999)
        return QStringLiteral("Error # %1 detected!\r\nCheck input dimensions.").arg(result);
    // The buffer is read to its end whether or not the library ended it.
    QString text = QString::fromUtf16(buffer, DxfMessageUnits);
    // NUL counts as blank here, so the unused tail of the buffer goes too: "abc" followed by 16381
    // NULs gives "abc".
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) <= QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) <= QLatin1Char(' '))
        --last;
    return QStringLiteral("Error # %1 (%2) detected! Drawing impossible").arg(result).arg(text.mid(first, last - first));
}

void TdxfStringList::RunDxfLibrary(TdxfStringList *Target, TDrwRect *Bounds)
{
    const char16_t *entityText = nullptr;
    std::vector<char16_t> message(DxfMessageUnits, u'\0');
    // Cleared first, so a failed call that writes no bounds leaves an empty extent, which
    // WriteDxfFileSet refuses to draw.
    if (Bounds)
        *Bounds = TDrwRect{};
    const std::int32_t result =
        DxfLibraryCall(&Uebergabe4, Uebergabe3, Uebergabe2, &Uebergabe1, DxfCfg, &entityText, message.data(),
                       static_cast<std::int32_t>(message.size() * sizeof(char16_t)), Bounds);
    // Copied at once, as the library's text lasts only until its next call.
    if (Target && entityText)
        AddTextLines(*Target, QString::fromUtf16(entityText));
    const QString text = DxfLibraryResultText(result, message.data());
    if (!text.isEmpty()) {
        ++DxfLibraryMessages;
        MsgErrorOk(text);
    }
}

int DxfLibraryMessageCount()
{
    return DxfLibraryMessages;
}
