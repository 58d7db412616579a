#pragma once

// A window holding every custom control with typical settings, for the
// screenshot a person looks at (make screenshot-controls).

#include "common/gui/TravikFormTemplate.h"

class TFControlsShowcase : public TTravikForm
{
    Q_OBJECT
public:
    /// `pictureFolder`: where the sample pictures are written and found.
    explicit TFControlsShowcase(const QString &pictureFolder);
};

/// Writes the sample pictures (clamp variants) as PNG files into `folder`.
void WriteShowcasePictures(const QString &folder);
