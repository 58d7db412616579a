#pragma once

// Checks DXF entity text with an outside reader: the entities are put into
// a minimal AutoCAD R12 file (header, layer table, entities) and read and
// audited by ezdxf (Debian's python3-ezdxf), which reports every entity.

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace zapra::test {

struct DxfAuditResult
{
    int errors = -1;
    int fixes = -1;
    QStringList errorTexts;
    /// One entry per entity: fields separated by "|".
    QStringList entities;
    QString bbox;
    /// The bounding box with the texts: "minx|miny|maxx|maxy".
    QString textBbox;
    QString output;
};

inline DxfAuditResult auditDxfFile(const QString &file);

/// Writes `lines` (each item of an entity list may hold several lines
/// separated by CR LF) into an R12 frame declaring `layers`, and audits it.
inline DxfAuditResult auditDxfEntities(const QStringList &items, const QStringList &layers)
{
    QStringList lines = {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009", "  0", "ENDSEC",
                         "  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER", " 70",
                         QString::number(layers.size() + 1), "  0", "LAYER", "  2", "0", " 70", "0", " 62", "7",
                         "  6", "CONTINUOUS"};
    for (const QString &layer : layers)
        lines << "  0" << "LAYER" << "  2" << layer << " 70" << "0" << " 62" << "7" << "  6" << "CONTINUOUS";
    lines << "  0" << "ENDTAB" << "  0" << "ENDSEC" << "  0" << "SECTION" << "  2" << "ENTITIES";
    lines += items;
    lines << "  0" << "ENDSEC" << "  0" << "EOF";

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("test.dxf"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    out.close();
    return auditDxfFile(file);
}

/// Reads and audits a whole DXF file.
inline DxfAuditResult auditDxfFile(const QString &file)
{
    DxfAuditResult result;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {sourceDir() + QStringLiteral("/tests/export/dxf_audit.py"), file});
    python.waitForFinished(120000);
    result.output = QString::fromUtf8(python.readAllStandardOutput()) + QString::fromUtf8(python.readAllStandardError());
    for (const QString &line : result.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("ERRORS ")))
            result.errors = line.mid(7).toInt();
        else if (line.startsWith(QLatin1String("FIXES ")))
            result.fixes = line.mid(6).toInt();
        else if (line.startsWith(QLatin1String("ERROR ")))
            result.errorTexts << line.mid(6);
        else if (line.startsWith(QLatin1String("BBOX ")))
            result.bbox = line.mid(5);
        else if (line.startsWith(QLatin1String("TBOX ")))
            result.textBbox = line.mid(5);
        else if (line.contains(QLatin1Char('|')))
            result.entities << line;
    }
    return result;
}

} // namespace zapra::test
