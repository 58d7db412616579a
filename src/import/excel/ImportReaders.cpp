/*
 * Registers one factory each for ftExcel and ftCaesarII; creating a reader already opens its file,
 * so errors can show before any options are asked.
 */
#include "import/excel/ImportReaders.h"

#include "import/excel/CaesarIIImpObj.h"
#include "import/excel/ExcelImpObj.h"

void RegisterSpreadsheetImportReaders()
{
    RegisterImportObjectFactory(ftExcel, [](const QString &fileName) -> std::unique_ptr<TImportObject> {
        return std::make_unique<TExcelImpObj>(fileName);
    });
    RegisterImportObjectFactory(ftCaesarII, [](const QString &fileName) -> std::unique_ptr<TImportObject> {
        return std::make_unique<TCaesarII_ImpObj>(fileName);
    });
}
