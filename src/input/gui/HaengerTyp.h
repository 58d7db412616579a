#pragma once

// The hanger type pick lists for the manual preselection of a constant
// hanger (TFTyp, catalogue table HAENGER) or a spring hanger (TFTypSH,
// HAENGER_SH, with the spring rate FDR_M, or FDR_I in the US catalogue).
// The hanger family and the part-number column come from the letters of the
// configuration (T_ABHG_Rec):
//
//   letter 4 'F'        family T20, part number STA_L_NR_20, special designs as asked
//   letter 4 'R'        family T29, STA_L_NR_29, special designs as asked
//   letter 7 'A'        family T25, STA_L_NR_25, never special designs
//   letter 7 'B' .. 'H' family T21, STA_L_NR, special designs as asked
//   otherwise           every hanger that is no special design, STA_L_NR
//
// (the first matching line counts). The caller creates the list, sets
// IsSpecialHangerDesign, shows it modally and on OK reads K_VGB_KZ,
// HG_VGB_6 and HG_VGB_8 (they follow the current row, from the first row
// on). The rows come from the catalogue tables held in memory; no filter is
// left on a shared table.

#include "common/gui/TemplateFormMultiLang.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QPushButton;
class QTableWidget;

namespace zapra::data {
class TCatalogueTable;
}

class TFTyp : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TFTyp(QWidget *owner = nullptr);

    bool IsSpecialHangerDesign() const { return fIsSpecialHangerDesign; }
    /// Lists the special designs of the family instead (at once).
    void SetIsSpecialHangerDesign(bool value);
    /// True once a row has been current.
    bool K_VGB_KZ() const { return fK_VGB_KZ; }
    /// The current row's part number and its catalogue row number STA_NRN.
    QString HG_VGB_6() const { return fHG_VGB_6; }
    std::int32_t HG_VGB_8() const { return fHG_VGB_8; }

    /// The column the grid shows as part number ("STA_L_NR_20" ...).
    QString PartNumberField() const { return fPartNumberField; }
    /// The grid's rows: part number (and spring rate) texts.
    int RowCount() const;
    QString Cell(int row, int column) const;

    QTableWidget *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr;

protected:
    TFTyp(QWidget *owner, const char *tableName, int formWidth);
    /// Refills the grid for the configuration's family.
    void ApplyHangerFilter();
    /// The spring-rate column, if the list has one ("FDR_M"/"FDR_I").
    virtual QString SpringRateField() const { return QString(); }

    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CurrentRowChanged(int gridRow);

    std::shared_ptr<const zapra::data::TCatalogueTable> fTable;
    std::vector<int> fRows; ///< table rows of the grid's rows
    QString fPartNumberField = QStringLiteral("STA_L_NR");
    int fFormWidth = 118;
    bool fIsSpecialHangerDesign = false;
    bool fK_VGB_KZ = false;
    QString fHG_VGB_6;
    std::int32_t fHG_VGB_8 = 0;
};

class TFTypSH : public TFTyp
{
    Q_OBJECT
public:
    explicit TFTypSH(QWidget *owner = nullptr);

protected:
    /// FDR_I in the US catalogue (K_KATA_KZ), else FDR_M.
    QString SpringRateField() const override;
};
