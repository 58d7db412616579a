#pragma once

// The windows of drawing management, lists and backup, handed to the main
// window's commands at start-up.

#include "common/gui/TravikFormTemplate.h"

#include <QString>

#include <functional>
#include <memory>

using TListModuleMaker = std::function<std::unique_ptr<TTravikForm>()>;
/// Gives a command of the main window (by name) its window's maker.
using TListModuleSetter = std::function<void(const QString &command, TListModuleMaker make)>;

/// Hands each window of the subsystem to its command.
void RegisterListModules(const TListModuleSetter &setModule);
