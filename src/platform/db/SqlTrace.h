#pragma once

#include <QString>
#include <QVariantList>

namespace zapra::db {

/// Trace of every statement run through this layer, written to a file.
/// Off by default; switched on per run (the per-user settings decide).
/// Only statements and bound values are written, never connection passwords.
class SqlTrace
{
public:
    static void enableToFile(const QString &path);
    static void disable();
    static bool isEnabled();
    static QString filePath();

    static void statement(const QString &connection, const QString &sql, const QVariantList &params = {});
    static void note(const QString &connection, const QString &text);
};

} // namespace zapra::db
