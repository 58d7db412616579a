#pragma once

// Windows the drawing windows open but that are made elsewhere: the drawing
// selection list, the sheet previews, and the writers of the 3D model and
// plant macro files. Each is a function value that whoever provides the
// window or writer sets once (the program at start-up, a test in its
// place); while one is empty its command says that it is not available.

#include <QString>
#include <QWidget>

#include <functional>

/// The print layout marks a preview draws the sheet with.
struct TPreviewMarks
{
    bool Positions = true;
    bool NutPositions = true;
    bool LocationPlan = true;
    bool PresetAngulation = true;
    bool CoordinateAxes = true;
    bool NorthArrow = true;
    bool Frame = true;
    bool SideView = false;
    bool LookingDirection = false;
    bool Dimensions = true;
};

namespace zapra::sheets {

/// The drawing selection list over `window` (at its top, its height,
/// centred): true when a drawing was chosen (its key is then in
/// CurrentSupportKeyText).
inline std::function<bool(QWidget *window)> RunDrawingSelection;

/// The sheet preview of the current support: `designer` the designer's
/// review of the unstored support, else the stored drawing's preview.
/// Shows it modally in the window's place and gives the place back.
inline std::function<void(QWidget *window, bool designer, const TPreviewMarks &marks)> RunSheetPreview;

/// The writers of the current support's Z3D model file (option, ANSI) and
/// ZOF plant macro file (rotated by 90, ANSI). Empty: the commands stay
/// disabled.
inline std::function<void(const QString &fileName, int option, bool ansi)> WriteSupportModelFile;
inline std::function<void(const QString &fileName, bool rotated, bool ansi)> WritePlantMacroFile;

/// The file dialog of the Z3D/ZOF commands: the chosen name, empty when
/// cancelled. By default a save dialog; tests answer in its place.
inline std::function<QString(QWidget *window, const QString &folder, const QString &proposed, const QString &filter,
                             const QString &extension)>
    ChooseExportFile;

} // namespace zapra::sheets
