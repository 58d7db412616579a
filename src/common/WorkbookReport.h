#pragma once

// What the user is told after the program wrote a workbook: nothing when a
// program opened it, where it is when no program did.

#include <QString>

class QObject;

/// An information box over `form` naming the file a workbook was kept in;
/// nothing when `keptFile` is empty (a program opened the workbook).
void ReportKeptWorkbook(const QObject *form, const QString &keptFile);
