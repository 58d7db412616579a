#pragma once

// Readers in tests: the fixture files, a scripted message service whose
// boxes the tests read, and information dialogs that answer OK and record
// what they were shown.

#include "common/ZA_MsgDlgBoxs.h"
#include "import/ImportObject.h"
#include "import/ImportOpt.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace zapra::test {

inline QString importFixture(const char *name)
{
    return sourceDir() + QStringLiteral("/tests/fixtures/import/") + QString::fromLatin1(name);
}

class RecordingDialogs : public IImportDialogs
{
public:
    bool ShowInformation(TImportInformation &information) override
    {
        shown.push_back(information);
        information.firstRow = firstRow;
        return answer;
    }
    std::vector<TImportInformation> shown;
    bool answer = true;
    bool firstRow = false;
};

class ImportReaders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetImportOptions();
        previousDialogs = SetImportDialogs(&dialogs);
    }
    void TearDown() override
    {
        SetImportDialogs(previousDialogs);
        ResetImportOptions();
    }

    QStringList boxes() const
    {
        QStringList texts;
        for (const TMessageRequest &r : presenter.Requests())
            texts << r.text;
        return texts;
    }

    /// Reads a file as the import form does (filter index 1 unless given).
    bool read(const QString &file, int filterIndex = 1)
    {
        QString name = file;
        data.OpenDialogImportFile = [filterIndex](QString &, int &index) {
            index = filterIndex;
            return true;
        };
        if (filterIndex != 1) {
            // The filter is chosen in the dialog: start with no name.
            data.OpenDialogImportFile = [file, filterIndex](QString &chosen, int &index) {
                chosen = file;
                index = filterIndex;
                return true;
            };
            name.clear();
        }
        return data.ReadFileData(name);
    }

    /// The table as rows of cells joined by "|".
    QStringList table() const
    {
        QStringList rows;
        for (int r = 1; r <= data.Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= data.Cols(); ++c)
                cells << data.Cells(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    TScriptedMessagePresenter presenter;
    TScopedMessagePresenter scope{&presenter};
    RecordingDialogs dialogs;
    IImportDialogs *previousDialogs = nullptr;
    TImportData data;
};

} // namespace zapra::test
