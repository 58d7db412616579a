#pragma once

// The chain of hanger elements between the pipe clamp and the building: a
// walk down the part slots chosen by the configuration's letters (rod
// hangers, two-legged and trapeze hangers, dynamic supports), with rod
// lengths, couplings with repeated rod pieces, rod-end offsets and lugs.

#include <QStringList>

/// The walk (once per file, after the pipe clamp).
void WriteZofPartChain(QStringList &Lines);
/// The closing lines of one leg and the second hanger element.
void WriteZofSecondHanger(QStringList &Lines);
/// A coupling (the current slot, its row read) with its repeated rods.
void WriteZofTurnbuckleGroup(QStringList &Lines);
/// The BY line of the next rod with a rest length.
void WriteZofRodLength(QStringList &Lines);
/// Adds the rod end's length (the current part, its row read) to the
/// offset the next element is moved by.
void AddZofRodEndOffset();
/// The element of a lug (code group 49 with 0 as seventh digit); the pipe
/// clamp's row is in its buffer.
void WriteZofLugElement(QStringList &Lines);
/// The rod length text of a BY line: at least four digits, all of them
/// when there are more ("0056", "12345").
QString ZofRodLengthText(long long Length);
