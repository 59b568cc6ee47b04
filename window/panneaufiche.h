// The sheet panel's text box.
#pragma once

#include <QPlainTextEdit>

namespace tirlou {

// The sheet's text box: what it copies is the plain text alone, so that the
// marks of a search, kept in the document's formats, never leave with it.
class TexteFiche : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    QMimeData *createMimeDataFromSelection() const override;
};

} // namespace tirlou
