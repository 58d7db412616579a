/*
 * Gives a test new databases with the data modules open on them, then drives the catalogue window
 * through its widgets. A save goes in through the grid and the button, and its outcome can be read
 * twice, from the project database through isql and from the window's own list. Tear-down frees
 * the modules before the databases go.
 */
#pragma once

// The catalogue window over fresh databases with the data modules open:
// the fixture of the window's tests, a save by part number as a user does
// it, and the list read back with isql-fb.

#include "InputTestSupport.h"
#include "common/ProgramExit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DataModules.h"
#include "data/config/uCurrentProject.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "input/gui/MIV8.h"
#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "forms/MIVO.h"
#include "platform/db/ConnectionDefs.h"
#include "support/FreshDatabases.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using zapra::data::DatabaseKind;

class CatalogueWindow : public zapra::test::FreshDatabases
{
protected:
    void SetUp() override
    {
        FreshDatabases::SetUp();
        // Code that ends the program throws here instead, so a test can catch the exit code and
        // the test process goes on.
        SetProgramTerminator([](int code) { throw TProgramTerminated{code}; });
        zapra::db::ConnectionDefs defs;
        for (DatabaseKind kind : {DatabaseKind::System, DatabaseKind::Project, DatabaseKind::Global})
            defs.set(connectionDef(kind));
        CreateDataModules(defs, testLogin());
    }
    void TearDown() override
    {
        // KFields is global, so values left in it would reach the next test.
        KFields = TKFields{};
        FreeDataModules();
        SetProgramTerminator({});
        FreshDatabases::TearDown();
    }

    /// Chooses the kind and the part on page 2 as a user does, then saves.
    void save(TFMIV8 &form, int kind, const QString &part, const QString &mark, int quantity, bool written = true)
    {
        form.RadioGroup1Buttons->button(kind)->click();
        const QList<QTableWidgetItem *> found = form.DBGrid1->findItems(part, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << part.toStdString();
        // visualItemRect gives viewport coordinates, so a row outside the visible part is scrolled
        // into view first; otherwise the click would miss it.
        form.DBGrid1->scrollToItem(found.front());
        const QRect cell = form.DBGrid1->visualItemRect(found.front());
        QTest::mouseClick(form.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_TRUE(form.btnAddPartByPartNo->isEnabled());
        form.Edit1->setText(mark);
        form.SpinEdit1->setValue(quantity);
        QTest::mouseClick(form.btnAddPartByPartNo, Qt::LeftButton);
        // A row refused before writing can be corrected and saved again.
        EXPECT_EQ(form.btnAddPartByPartNo->isEnabled(), !written);
    }

    // The rows come back as one line, since simplified() turns runs of blanks and line breaks into
    // one space. The where text is inserted as it stands and has to bring the word WHERE itself.
    QString listRows(const QString &where = QString())
    {
        return zapra::test::isql(databaseFile(DatabaseKind::Project),
                                 QStringLiteral("SET HEADING OFF;\nSELECT STA_N6, STA_N8, BREITE, KBEZ, WST, CAST(GEW AS NUMERIC(9, 2)), UPOS, QTY, "
                                                "IIF(ZAEHLER > 0, 'counted', 'zero'), IIF(PRJINF_ID = %1, 'project', 'other'), "
                                                "RDM_KZ FROM MIV8 %2 ORDER BY ZAEHLER;\n")
                                     .arg(ZapraConfig().CurrentProject().GetProjectId())
                                     .arg(where))
            .out.simplified();
    }

    QStringList marksShown(const TFMIV8 &form)
    {
        QStringList marks;
        for (int r = 0; r < form.DBGrid2->rowCount(); ++r)
            marks << form.DBGrid2->item(r, 2)->text();
        return marks;
    }

    TScriptedMessagePresenter presenter;
    // Declared after presenter, whose address it holds, so it is destroyed first.
    TScopedMessagePresenter scope{&presenter};
};

