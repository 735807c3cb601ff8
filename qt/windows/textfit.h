// Every control shows its whole text, on whatever fonts the machine has.
//
// The windows are laid out at their design sizes and the texts are the program's own, so the
// room a text gets is fixed while its width depends on the fonts installed. Whether a text fits
// is measured with the control's own QFontMetrics against the room its style leaves the text: a
// button's contents, a check box's or radio button's text beside its indicator, a label's
// contents rectangle, a group box's title line, a combo box's field, the cell of a checkable
// list item or of a table. For a window on screen the text must also lie in what the control's
// parents and the controls stacked above it leave visible.
//
// fitTexts() goes over every control of a window, so that controls added later are covered
// without being listed: a label or button that the window places itself and whose text does
// not fit its room gets its font stepped down from the font it was given, to at most a quarter
// smaller, and back up once the text fits again. Controls in a layout are sized from their
// fonts by the layout. What a smaller font cannot mend (a control under another, a group box,
// a list or table cell, a window narrower than its layout) each window's layout answers from
// the same metrics.
#pragma once

#include <QString>
#include <QWidget>

namespace halvane {

// What does not fit of a control's text, as a message naming the text, what it needs and what
// it has; empty when the text fits, or when the control is hidden or shows no text.
QString textOverflow(const QWidget *control);

// Fits the font of every label and button of `window` (the window itself included) to its text.
void fitTexts(QWidget *window);

// Leaves a control's font to its window, which sizes it by a rule of its own.
void keepFont(QWidget *control);

// Marks a table as a sheet that scrolls over its data both ways (the polar editor's grid):
// the cells at its edges are partly in view as in any scrolled document. Other tables show
// whole rows and columns.
void markScrollingSheet(QWidget *table);

// The width a window needs for its whole title in the title bar: the title in the bold
// application font, a quarter wider for the larger fonts title bars often use, with room for
// the icon and the buttons. The title bar's own font belongs to the window manager; this is
// the measure the windows are sized by.
int titleBarWidth(const QString &title);

}  // namespace halvane
