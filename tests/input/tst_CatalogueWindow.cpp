// The catalogue window over fresh databases: parts chosen by part number
// saved into the project's list MIV8 (read back with isql-fb), the list's
// orders and its deletion, and what the window refuses.

#include "CatalogueWindowFixture.h"

// Opens the TFMIV8 form over the fixture's databases, drives it as a user would, and compares both
// its grids and the rows that really reached the table MIV8. Parts go in through the fixture's
// save(); listRows() and isql read the table past the form, so a wrong grid cannot hide a wrong
// row. Message boxes are answered by the fixture's presenter, whose answers have to be set before
// the click that raises the question. The global KFields holds the options and units the form
// works with, so tests set its flags at the moment they are meant to take effect.
TEST_F(CatalogueWindow, PartsChosenByPartNumberAreSavedWithTheirDesignation)
{
    // The designation depends on kind, flag and width. For kind 0 the flag adds "-HD" and a width
    // other than 0 is appended: 760090 with width 300 becomes 760090-HD-300, while 210091 with
    // width 0 stops at 210091-HD. Kinds 1 and 2 keep the bare number although the flag is set, and
    // 300301 does so despite its width of 100.
    const struct
    {
        int kind;
        const char *part;
        bool hd;
        const char *expected; // STA_N6 STA_N8 BREITE KBEZ WST GEW
    } cases[] = {
        {0, "760090", true, "760090-HD-300 76009000 300 760 1 5.00"},
        {0, "760090", false, "760090-300 76009000 300 760 1 5.00"},
        {0, "210091", true, "210091-HD 21009118 0 210 1 6.20"},
        {1, "300301", true, "300301 30030100 100 30 2 12.00"},
        {2, "521200", true, "521200 52120001 0 52 6 3.20"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.part);
        // The cases share one database, so a row left by the previous case would spoil both the
        // text of listRows() and the row count of 1.
        DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(QStringLiteral("DELETE FROM MIV8"));
        TFMIV8 form;
        form.show();
        // Set after show() and before save(), so the designation has to follow the flag as it
        // stands when the part is saved.
        KFields.K_HD_KZ = c.hd;
        EXPECT_FALSE(form.DRUCK->isEnabled());
        EXPECT_FALSE(form.STARTEXCEL->isEnabled());
        save(form, c.kind, QString::fromLatin1(c.part), QStringLiteral("H-7"), 3);
        EXPECT_EQ(listRows(), QString::fromLatin1(c.expected) + QStringLiteral(" H-7 3 counted project"));
        EXPECT_EQ(form.ListRowCount(), 1);
        EXPECT_TRUE(form.DRUCK->isEnabled());
        EXPECT_TRUE(form.STARTEXCEL->isEnabled());
    }
}

TEST_F(CatalogueWindow, WhatTheListCannotHoldIsRefusedBeforeWriting)
{
    TFMIV8 form;
    form.show();
    // Requests are counted from here, so the size of 1 below belongs to this one save.
    presenter.Clear();
    // A mark of 33 characters is more than UPOS takes. The form has to notice this itself and name
    // the column, and the empty listRows() shows that no shortened mark was written.
    save(form, 0, QStringLiteral("760090"), QString(33, QLatin1Char('M')), 1, false);
    ASSERT_EQ(presenter.Requests().size(), 1u);
    EXPECT_EQ(presenter.Requests().front().text, QStringLiteral("The part cannot be saved: the text for UPOS is too long."));
    EXPECT_EQ(listRows(), QString());

    // A database that refuses the row: the reason is shown, nothing stays.
    zapra::db::Connection &project = connection(DatabaseKind::Project);
    // The exception has to exist before the trigger that raises it can be created.
    project.exec(QStringLiteral("CREATE EXCEPTION TEST_INJECTED 'injected failure'"));
    // A BEFORE INSERT trigger that raises an exception makes the database reject the row, so this
    // save passes the form's own checks and fails in the insert itself.
    project.exec(QStringLiteral("CREATE TRIGGER TEST_FAIL_MIV8 FOR MIV8 BEFORE INSERT POSITION 10 AS BEGIN EXCEPTION TEST_INJECTED; END"));
    presenter.Clear();
    save(form, 0, QStringLiteral("760090"), QStringLiteral("H-1"), 1);
    ASSERT_EQ(presenter.Requests().size(), 1u);
    // Searched for as a part of the text, because the database's message may carry more than the
    // exception's own words.
    EXPECT_TRUE(presenter.Requests().front().text.contains(QLatin1String("injected failure")))
        << presenter.Requests().front().text.toStdString();
    EXPECT_EQ(listRows(), QString());
    EXPECT_FALSE(form.DRUCK->isEnabled());
}

TEST_F(CatalogueWindow, TheListIsSortedByItsFiveOrdersAndDeletedForTheProjectOnly)
{
    TFMIV8 form;
    form.show();
    // The four rows are chosen to contain ties: 760090 occurs twice, with marks C and A, and mark
    // A occurs twice, with different parts. The order of insertion, B C A A, differs from the
    // sorted ones.
    save(form, 0, QStringLiteral("760100"), QStringLiteral("B"), 1);
    save(form, 0, QStringLiteral("760090"), QStringLiteral("C"), 1);
    save(form, 0, QStringLiteral("760110"), QStringLiteral("A"), 1);
    save(form, 0, QStringLiteral("760090"), QStringLiteral("A"), 1);
    // Equal part numbers are ordered by mark, ascending in both directions. Ascending gives 760090
    // A, 760090 C, 760100 B, 760110 A. Descending gives 760110 A, 760100 B and then again 760090 A
    // before C, so it is not the plain reverse, which would end in C A. UNSORT comes last to show
    // that the order of insertion returns after sorting.
    const struct
    {
        QPushButton *button;
        QStringList marks;
    } orders[] = {
        {form.N6AUF, {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}},
        {form.N6ab, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")}},
        {form.UPOSAUF, {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
        {form.UPOSAB, {QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("A")}},
        {form.UNSORT, {QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("A")}},
    };
    for (const auto &o : orders) {
        SCOPED_TRACE(o.button->objectName().toStdString());
        QTest::mouseClick(o.button, Qt::LeftButton);
        EXPECT_EQ(marksShown(form), o.marks);
    }

    // A row of another project stays when the list is emptied.
    zapra::db::Connection &project = connection(DatabaseKind::Project);
    // Project 9001 is created before the list row that refers to it through PRJINF_ID.
    zapra::test::insertMinimalRow(project, QStringLiteral("PRJINF10"), {QStringLiteral("ID")}, {9001});
    project.exec(QStringLiteral("INSERT INTO MIV8 (ZAEHLER, PRJINF_ID, STA_N6, STA_N8, BREITE, KBEZ, WST, GEW, PRS, UPOS, QTY, "
                                "LAST_BETRIEB, RDM, BLOCKIERUNG, BLOCKLAST, RDM_KZ) VALUES (0, 9001, '760090', 76009000, 0, "
                                "'760', '1', 5, 0, 'X', 1, 0, 0, 0, 0, '')"));
    presenter.Clear();
    presenter.Answer(mrNo);
    QTest::mouseClick(form.DBCLR, Qt::LeftButton);
    // Still the four rows of the current project: the answer No deletes nothing, and the row of
    // project 9001 is not counted.
    EXPECT_EQ(form.ListRowCount(), 4);
    presenter.Answer(mrYes);
    QTest::mouseClick(form.DBCLR, Qt::LeftButton);
    ASSERT_EQ(presenter.Requests().size(), 2u);
    EXPECT_EQ(presenter.Requests().front().text, QStringLiteral("Delete data of selection table?"));
    EXPECT_EQ(form.ListRowCount(), 0);
    EXPECT_FALSE(form.DRUCK->isEnabled());
    // ListRowCount() is 0 while the table still holds a row, since the form counts its own project
    // and listRows() reads the other project's row as well.
    EXPECT_EQ(listRows(), QStringLiteral("760090 76009000 0 760 1 5.00 X 1 counted other"));
}

TEST_F(CatalogueWindow, TheKindChosenStaysWhenTheWindowIsActivatedAgain)
{
    TFMIV8 form;
    form.show();
    form.RadioGroup1Buttons->button(1)->click();
    ASSERT_GT(form.DBGrid1->rowCount(), 0);
    EXPECT_TRUE(form.DBGrid1->item(0, 0)->text().startsWith(QLatin1Char('3')));
    // The combo is refilled with the kind: 4 entries here, 11 after the switch to button 0 below.
    EXPECT_EQ(form.ComboBox1->count(), 4);
    form.hide();
    form.show(); // activated again
    EXPECT_EQ(form.Kind(), zapra::input::TCataloguePartKind::Dynamic);
    EXPECT_TRUE(form.DBGrid1->item(0, 0)->text().startsWith(QLatin1Char('3')));
    save(form, 1, QStringLiteral("300301"), QStringLiteral("D-1"), 2);
    EXPECT_EQ(listRows(), QStringLiteral("300301 30030100 100 30 2 12.00 D-1 2 counted project"));

    // The group combo: the list starts after the group chosen.
    form.RadioGroup1Buttons->button(0)->click();
    EXPECT_EQ(form.ComboBox1->count(), 11);
    form.ComboBox1->setCurrentIndex(form.ComboBox1->findText(QStringLiteral("730000")));
    // Qt does not emit activated() when the index is set by code, so the handler is called
    // directly to be sure that the list is reloaded.
    form.ComboBox1Change();
    ASSERT_GT(form.DBGrid1->rowCount(), 0);
    // This compares texts, which agrees with numeric order as long as the part numbers have the
    // same number of digits.
    EXPECT_GT(form.DBGrid1->item(0, 0)->text(), QStringLiteral("730000"));
}

TEST_F(CatalogueWindow, SingleRowsAreEditedAndDeletedThroughTheNavigator)
{
    TFMIV8 form;
    form.show();
    save(form, 0, QStringLiteral("760090"), QStringLiteral("A"), 1);
    save(form, 0, QStringLiteral("760100"), QStringLiteral("B"), 2);
    ASSERT_EQ(form.ListRowCount(), 2);
    // The buttons are found by object name, the navigator's name followed by the action. A failed
    // ASSERT_NE leaves just this lambda, not the test, so later steps still run after a missing
    // button.
    const auto navigate = [&form](const char *button) {
        auto *b = form.DBNavigator1->findChild<QToolButton *>(QStringLiteral("DBNavigator1") + QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    };
    navigate("Last");
    EXPECT_EQ(form.DBGrid2->currentRow(), 1);
    navigate("First");
    EXPECT_EQ(form.DBGrid2->currentRow(), 0);

    // Edit the mark and the quantity of the first row, then post.
    navigate("Edit");
    form.DBGrid2->item(0, 2)->setText(QStringLiteral("A-new"));
    form.DBGrid2->item(0, 3)->setText(QStringLiteral("7"));
    navigate("Post");
    // Reads the database file through isql, outside the form's connection, so an edit counts once
    // it is committed. simplified() joins the rows into one line, which is why two rows read
    // "A-new 7 B 2".
    const auto marksAndQuantities = [this] {
        return zapra::test::isql(databaseFile(DatabaseKind::Project),
                                 QStringLiteral("SET HEADING OFF;\nSELECT UPOS, QTY FROM MIV8 ORDER BY ZAEHLER;\n"))
            .out.simplified();
    };
    EXPECT_EQ(marksAndQuantities(), QStringLiteral("A-new 7 B 2"));
    // A quantity that is no number is refused, nothing written.
    navigate("Edit");
    form.DBGrid2->item(0, 3)->setText(QStringLiteral("seven"));
    presenter.Clear();
    navigate("Post");
    ASSERT_EQ(presenter.Requests().size(), 1u);
    // The refused Post leaves the wrong text in the cell; Cancel has to bring back the stored 7.
    navigate("Cancel");
    EXPECT_EQ(form.DBGrid2->item(0, 3)->text(), QStringLiteral("7"));

    // Delete the second row only when the user says yes.
    navigate("Next");
    presenter.Answer(mrNo);
    navigate("Delete");
    EXPECT_EQ(form.ListRowCount(), 2);
    presenter.Answer(mrYes);
    navigate("Delete");
    EXPECT_EQ(form.ListRowCount(), 1);
    EXPECT_EQ(marksAndQuantities(), QStringLiteral("A-new 7"));
    presenter.Answer(mrYes);
    navigate("Delete");
    EXPECT_EQ(form.ListRowCount(), 0);
    EXPECT_FALSE(form.DRUCK->isEnabled());
}

TEST_F(CatalogueWindow, OptionsReloadTheDefaultsAndKeysMoveAndPrint)
{
    TFMIV8 form;
    form.show();
    EXPECT_FALSE(KFields.K_RSRL_OHNE);
    bool restricted = false;
    // Takes the place of the modal dialog, which would otherwise wait for input, and notes whether
    // it was opened for the restricted, non-global options.
    form.ShowOptionsDialog = [&restricted](TFMIVO &dialog) { restricted = !dialog.IsGlobal; };
    KFields.K_EINH_KZ = true; // as the user's defaults reloaded will say otherwise
    QTest::mouseClick(form.OPTIONEN, Qt::LeftButton);
    EXPECT_TRUE(restricted);
    EXPECT_FALSE(KFields.K_EINH_KZ);
    EXPECT_EQ(form.edLAST->LoadUnit(), KFields.K_KN_KG ? TLoadUnits::KG : TLoadUnits::KN);
    EXPECT_FALSE(form.edWEG->IsUNC());

    // Imperial units: pounds, inches, Fahrenheit; the values stay in kN, mm, degC.
    KFields.K_EINH_KZ = true;
    form.UpdateUnits();
    EXPECT_EQ(form.edLAST->LoadUnit(), TLoadUnits::LBS);
    EXPECT_TRUE(form.edRDM->IsUNC());
    EXPECT_EQ(form.edTEMP->TemperatureUnits(), TTemperatureUnits::Fahrenheit);
    // Page 2 shows the catalogue's width and weight in inches and pounds.
    form.RadioGroup1Buttons->button(0)->click();
    const QList<QTableWidgetItem *> found = form.DBGrid1->findItems(QStringLiteral("760090"), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty());
    // Selecting the row fills the width and weight edits. 300 / 25.4 gives 11.811 inches, and 5 kg
    // times 2.2046 gives 11.02, shown as 11.0.
    form.DBGrid1->setCurrentItem(found.front());
    EXPECT_EQ(form.edDBwidth->text(), QStringLiteral("11.811")); // 300 mm
    EXPECT_EQ(form.edDBweight->text(), QStringLiteral("11.0"));  // 5 kg
    KFields.K_EINH_KZ = false;
    // The row is not selected again, so UpdateUnits() itself has to rewrite the values already
    // shown.
    form.UpdateUnits();
    EXPECT_EQ(form.edDBwidth->text(), QStringLiteral("300"));
    EXPECT_EQ(form.edDBweight->text(), QStringLiteral("5.0"));

    // F10 prints the window's image; Enter moves to the next control.
    QWidget *printed = nullptr;
    form.PrintImage = [&printed](QWidget *w) { printed = w; };
    QTest::keyClick(&form, Qt::Key_F10);
    EXPECT_EQ(printed, &form);
    // The page is changed first because Qt gives the keyboard focus to visible widgets.
    form.pcCatalogPart->setCurrentIndex(1);
    form.Edit1->setFocus();
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), form.Edit1);
}
