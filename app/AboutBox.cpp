// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AboutBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/Artwork.h"

namespace orv {

// Builds the box in its constructor: a single row of icon, version text and OK button, with
// uiChinese choosing between two UTF-8 constants for each text. The choice is made once, so an
// open box keeps its language.
AboutBox::AboutBox(bool uiChinese, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Orv"));
    setWindowIcon(Artwork::Icon(128));

    auto* icon = new QLabel(this);
    icon->setPixmap(Artwork::Icon(128).pixmap(48, 48));
    auto* version =
        new QLabel(QString::fromUtf8(uiChinese ? kVersionText : kVersionTextEnglish), this);
    auto* ok = new QPushButton(QString::fromUtf8(uiChinese ? kOkText : kOkTextEnglish), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(16);
    row->addWidget(version, 1);
    row->addSpacing(16);
    row->addWidget(ok, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addLayout(row);
    // Taken after the layout is filled, because the hint is computed from the widgets in it.
    setFixedSize(sizeHint());
}

}  // namespace orv
