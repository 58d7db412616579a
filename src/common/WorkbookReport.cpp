/*
 * Puts the path, with the platform's separators, into a loaded text for an OK-only box.
 */
#include "common/WorkbookReport.h"

#include "common/CommonTexts.h"
#include "common/ZA_MsgDlgBoxs.h"

#include <QDir>

void ReportKeptWorkbook(const QObject *form, const QString &keptFile)
{
    if (!keptFile.isEmpty())
        FormMsgInfoOk(form, LoadResString(commontexts::WorkbookKept).arg(QDir::toNativeSeparators(keptFile)));
}
