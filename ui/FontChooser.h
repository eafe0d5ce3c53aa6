#pragma once

#include "core/Color.h"
#include "ui/FontChoice.h"

#include <QCoreApplication>
#include <QDialog>

class QComboBox;
class QFontDialog;

// The font chooser: Qt's font dialog, which has no colour choice, beside the 16 standard colours.
class FontChooser : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(FontChooser)

public:
    FontChooser(QWidget* parent, const FontChoice& initial);

    // What the user picked, once accepted; after a cancel, the font it was given.
    FontChoice outcome() const;

private:
    void createColorBox(TColor initial);
    void showColorInSample();

    FontChoice m_initial;
    QFontDialog* m_fontDialog = nullptr;
    QComboBox* m_colorBox = nullptr;
};
