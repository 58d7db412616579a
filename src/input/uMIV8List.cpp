#include "input/uMIV8List.h"

namespace zapra::input {

QString PartNumberDesignation(TCataloguePartKind kind, const QString &partNumber, const QString &partNumberK,
                              double width, bool increasedRequirements, bool hdDesign, bool hdPossible)
{
    if (kind != TCataloguePartKind::Static)
        return increasedRequirements ? partNumberK : partNumber;
    QString out;
    if (increasedRequirements)
        out = partNumberK;
    else if (hdDesign && hdPossible)
        out = partNumber + QStringLiteral("-HD");
    else
        out = partNumber;
    if (width > 0.0)
        out += QLatin1Char('-') + QString::number(static_cast<long long>(width));
    return out;
}

QString PropertySelectionDesignation(const TPropertySelection &s)
{
    if (s.isHanger) {
        if (s.increasedRequirements)
            return s.partNumberK;
        if (s.hdDesign && s.hdType)
            return s.partNumber + QStringLiteral("-HD");
        return s.partNumber;
    }
    QString out;
    if (s.increasedRequirements)
        out = s.partNumberK;
    else if (s.cnNumbers)
        out = s.partNumberCN;
    else if (s.hdDesign && s.hdType)
        out = s.partNumber + QStringLiteral("-HD");
    else
        out = s.partNumber + QString(s.diameterFlag).trimmed();
    if (s.width > 0.0)
        out += QLatin1Char('-') + QString::number(static_cast<long long>(s.width));
    return out;
}

QString MIV8OverlongColumn(const TMIV8Row &row)
{
    const struct
    {
        const char *column;
        const QString &text;
        qsizetype size;
    } columns[] = {{"STA_N6", row.STA_N6, 16}, {"UPOS", row.UPOS, 32}, {"KBEZ", row.KBEZ, 4}, {"WST", row.WST, 4}};
    for (const auto &c : columns)
        if (c.text.size() > c.size)
            return QString::fromLatin1(c.column);
    return {};
}

std::vector<TMIV8PrintRow> MIV8PrintTable(const std::vector<TMIV8Row> &rows, const TMIV8PrintSettings &settings)
{
    // A pound is 0.4536 kg on the print.
    constexpr double kilogramsPerPound = 0.4536;
    std::vector<TMIV8PrintRow> out;
    out.reserve(rows.size());
    double weightSum = 0.0, priceSum = 0.0;
    for (const TMIV8Row &row : rows) {
        TMIV8PrintRow p;
        p.KBEZ = row.KBEZ;
        p.HangerMark = row.UPOS;
        p.WST = row.WST.trimmed().toInt();
        p.WST_BEZ = settings.materialName ? settings.materialName(p.WST) : QString();
        p.BT_NAME = settings.typeName ? settings.typeName(row.KBEZ) : QString();
        p.N6 = row.STA_N6;
        p.ANZ = row.QTY;
        p.PRS = row.QTY * (row.PRS * settings.exchangeRate);
        p.CALC_PRS_STR = p.PRS != 0.0 ? QString::asprintf("%.2f", p.PRS) : settings.onRequest + QLatin1Char('*');
        p.GEW = row.QTY * row.GEW;
        if (!settings.weightsInKg)
            p.GEW /= kilogramsPerPound;
        weightSum += p.GEW;
        priceSum += p.PRS;
        p.GES_GEW_STR = QString::asprintf("%.2f", weightSum);
        p.PRS_GES = priceSum;
        out.push_back(std::move(p));
    }
    return out;
}

} // namespace zapra::input
