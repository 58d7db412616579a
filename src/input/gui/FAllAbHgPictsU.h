#pragma once

// The configuration picture browsers: instead of typing a configuration
// number the user of the input form picks a configuration of the current
// group from a grid of its sketches (four columns, ascending numbers) with a
// double click on the picture or on its caption strip "No.: n". One browser
// per group:
//
//   TFShowAllAbHgPictsStatic      static, horizontal and vertical pipes  1-68
//   TFShowAllAbHgPictsStaticHori  static, horizontal pipes   1-30, 39-50, 55-67
//   TFShowAllAbHgPictsStaticVert  static, vertical pipes     31-38, 51-54, 68
//   TFShowAllAbHgPictsDynamic     dynamic                    1-6
//   TFShowAllAbHgPictsCold        low temperature            1-18
//
// The caller shows one modally and, after OK, reads FSelected_ABHG_NR: the
// number within the group (the form adds 100, 200 or 300). Told which
// configurations the catalogue holds, a browser marks the other cells and
// a double click on one of them says that it is not in the catalogue and
// chooses nothing. A wheel step of
// any size over the grid scrolls it by one step. There is deliberately no
// way to save the form to a file or rebuild it from one.

#include "common/LanguageModules.h"
#include "common/gui/TemplateFormMultiLang.h"

#include <QString>

#include <optional>
#include <set>
#include <vector>

inline constexpr TResStringRec SConfigurationNotInCatalogue{
    64139, "Configuration %1 is not in the catalogue. Please choose one of the catalogue's configurations."};
inline constexpr TResStringRec SNotInCatalogueHint{64140, "Not in the catalogue"};

class QLabel;
class QScrollArea;

class TFShowAllAbHgPicts : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TFShowAllAbHgPicts(QWidget *owner = nullptr);

    /// The number chosen; 0 until a picture is double-clicked.
    int FSelected_ABHG_NR = 0;

    /// The numbers the grid offers, in ascending order.
    const std::vector<int> &Numbers() const { return fNumbers; }
    /// The caption strip and the picture of a number; null when not offered.
    QLabel *CaptionOf(int number) const;
    QLabel *PictureOf(int number) const;

    /// The configurations (whole numbers, 101 and on) the catalogue holds.
    /// A cell of another number is marked; picking it says so and closes
    /// nothing. Never set: every cell chooses its number.
    void SetCatalogueConfigurations(const std::vector<int> &configurations);
    /// Whether a cell's number may be chosen.
    bool InCatalogue(int number) const;

    /// A double click on a cell's picture or caption: its number, OK; a
    /// number the catalogue lacks: a box that says so, and no choice.
    void ImageDblClick(QObject *sender);

    QLabel *TopPanel = nullptr;
    QScrollArea *ScrollBox1 = nullptr;

protected:
    /// Fills the grid with the numbers of the group `groupOffset` (100, 200
    /// or 300) and scrolls to its top.
    void BuildGrid(const QString &caption, int groupOffset, std::vector<int> numbers);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<int> fNumbers;
    int fGroupOffset = 0;
    std::optional<std::set<int>> fCatalogue; ///< whole numbers
};

class TFShowAllAbHgPictsStatic : public TFShowAllAbHgPicts
{
    Q_OBJECT
public:
    explicit TFShowAllAbHgPictsStatic(QWidget *owner = nullptr);
};

class TFShowAllAbHgPictsStaticHori : public TFShowAllAbHgPicts
{
    Q_OBJECT
public:
    explicit TFShowAllAbHgPictsStaticHori(QWidget *owner = nullptr);
};

class TFShowAllAbHgPictsStaticVert : public TFShowAllAbHgPicts
{
    Q_OBJECT
public:
    explicit TFShowAllAbHgPictsStaticVert(QWidget *owner = nullptr);
};

class TFShowAllAbHgPictsDynamic : public TFShowAllAbHgPicts
{
    Q_OBJECT
public:
    explicit TFShowAllAbHgPictsDynamic(QWidget *owner = nullptr);
};

class TFShowAllAbHgPictsCold : public TFShowAllAbHgPicts
{
    Q_OBJECT
public:
    explicit TFShowAllAbHgPictsCold(QWidget *owner = nullptr);
};
