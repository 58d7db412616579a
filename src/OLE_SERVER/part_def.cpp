/*
 * Creates and destroys a part and supplies its four points on demand. Each point getter hands its
 * own member to PointOf, which fills it if empty, so later reads return the same object.
 * Construction counts the part in the log, destruction counts it out.
 */
#include "OLE_SERVER/part_def.h"

#include "OLE_SERVER/point_def.h"

namespace zapra::ole {

TPart::TPart() : TPart(QStringLiteral("Part")) {}

TPart::TPart(const QString &coClassName)
    : TAutoObject(ZapraClassInfo(coClassName)), LogObj(std::make_unique<TLogObj>(QStringLiteral("Part counter")))
{
    LogObj->inc_Counter(QStringLiteral("TPart.Create"));
}

TPart::~TPart()
{
    const std::pair<ComPtr<IPoint> *, const char *> points[] = {
        {&fxDir, "TPart.Destroy: Set fxDir to Nil"},
        {&fyDir, "TPart.Destroy: Set fyDir to Nil"},
        {&fzDir, "TPart.Destroy: Set fzDir to Nil"},
        {&fPosition, "TPart.Destroy: Set fPosition to Nil"}};
    for (const auto &[point, text] : points) {
        // A point nobody has read is still empty and leaves no log line.
        if (!*point)
            continue;
        LogObj->Log(QString::fromLatin1(text));
        point->reset();
    }
    LogObj->dec_Counter(QStringLiteral("TPart.Destroy"));
}

ComPtr<IPoint> TPart::PointOf(ComPtr<IPoint> &field)
{
    if (!field)
        field = com::CreateDirect<TPoint>();
    return field;
}

} // namespace zapra::ole
