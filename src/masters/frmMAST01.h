#pragma once

#include "masters/CodeTableEditor.h"

namespace masters {

// The two-column code tables: warehouses, categories, origins, payment methods and payment
// terms. Which one is given when the window is made and kept for its lifetime.
// Category rows get a proposed code, the next number zero-padded to the code's length.
class frmMAST01 : public CodeTableEditor {
    Q_OBJECT
public:
    explicit frmMAST01(const QString& type, QWidget* parent = nullptr);

    static constexpr int DesignWidth = 9000; // twips
    static constexpr int DesignHeight = 6825;

protected:
    bool requiresCode() const override { return true; }
    bool proposesCodes() const override;
    bool showsEngineErrors() const override { return false; }
    bool alwaysWritesCode() const override { return false; }
};

} // namespace masters
