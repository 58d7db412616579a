#pragma once

// One positioned part of a support: the entry of the automation server's
// positioned part list and of the model-file writer's tables. Integer
// fields are 16-bit and refuse values that do not fit.

#include "common/SmallInt.h"

#include <QString>

namespace zapra {

struct T_BTLE_rec
{
    QString Z3D_BTL;        ///< order number (six characters); its leading digits classify the part
    TSmallInt Z3D_KIPP;     ///< 1 = turned over (origin at the structure end, X and Z reversed)
    TSmallInt Z3D_DREH90;   ///< 1 = turned by 90° about its own Z axis
    TSmallInt Z3D_UANSCHL;  ///< 1 = lower connection is the pipe-side end of a rod
    TSmallInt Z3D_E;        ///< E dimension in mm, upper to lower connection point
    double Z3D_ROHR = 0;    ///< pipe diameter in mm (parts that hold the pipe)
    TSmallInt Z3D_BRT;      ///< width in mm
    TSmallInt Z3D_BRT_DB;   ///< catalogue width in mm
    double Z3D_X = 0;       ///< second horizontal offset in mm
    double Z3D_Y = 0;       ///< offset across the support in mm
    double Z3D_Y_ORG = 0;   ///< Z3D_Y as first filled
    double Z3D_Z = 0;       ///< offset along the chain in mm
    double Z3D_Z_ORG = 0;   ///< Z3D_Z as first filled
    TSmallInt Z3D_LG;       ///< length in mm carried in the order data
    TSmallInt Prev_Idx;     ///< next part towards the structure, -1 none
    TSmallInt Next_Idx;     ///< next part towards the pipe, -1 none
    TSmallInt Prev_Idx2;    ///< first part of a second chain towards the structure, -1 none
    TSmallInt Next_Idx2;    ///< first part of a second chain towards the pipe, -1 none
    TSmallInt No;           ///< position number in the parts list
    QString OrderTyp;
    QString Typ;
    QString Description;
    TSmallInt Qty;
    double Weight = 0;
    QString Material;
    QString Dimension;
};

} // namespace zapra
