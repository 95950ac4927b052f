#pragma once

#include "masters/CodeTableEditor.h"

namespace masters {

// The currency table with its exchange rate. English in both languages. The database's own text
// comes before the editor's message when a row is refused, and every update rewrites the code.
class frmMAST02 : public CodeTableEditor {
    Q_OBJECT
public:
    explicit frmMAST02(QWidget* parent = nullptr);

    static constexpr int DesignWidth = 8000; // twips
    static constexpr int DesignHeight = 5500;

protected:
    bool requiresCode() const override { return false; }
    bool proposesCodes() const override { return false; }
    bool showsEngineErrors() const override { return true; }
    bool alwaysWritesCode() const override { return true; }
};

} // namespace masters
