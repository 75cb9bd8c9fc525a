#pragma once

#include "jobs/FormatChoices.h"

#include <QComboBox>

// A box of the settings dialog. Its rows are drawn as the format picker draws its own:
// the highlighted row filled and framed in the picker's blue, the others white, texts on
// one line cut with an ellipsis. In a box that takes typed values, what the user types
// is no choice unless it is the very text of an entry, which then counts as chosen (as
// it does once the box is left).
class TChoiceCombo : public QComboBox
{
    Q_OBJECT
public:
    TChoiceCombo(bool typed, QWidget *parent = nullptr);

    // Shows the box's entries, choice and text; its drop-down is as tall as its entries.
    void ShowBox(const TChoiceBox &box);
    // What the box holds now.
    TChoiceBox Box() const;

    // Chooses an entry (none for an index without one).
    void Choose(int index);
    // A typed box's value set by the program, which is no choice either.
    void SetTypedText(const QString &text);

signals:
    // The user picked an entry or typed.
    void valueChanged();

private:
    bool m_typed;
    bool m_edited = false; // typed into since the last choice
};
