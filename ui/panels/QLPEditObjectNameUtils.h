#pragma once

#include "ui/panels/QLPEditObjectInfoUtils.h"

// Told by the name model that the shown name may have changed.
class QLPEditObjectNameUtilsDelegate {
public:
    virtual void updateName() = 0;

protected:
    ~QLPEditObjectNameUtilsDelegate() = default;
};

// The model behind the object name field: the name (text 0) the selected shapes share.
class QLPEditObjectNameUtils : public QLPEditObjectInfoUtils {
    Q_OBJECT

public:
    QLPEditObjectNameUtilsDelegate* nameDelegate() const { return m_nameDelegate; }
    void setNameDelegate(QLPEditObjectNameUtilsDelegate* delegate) { m_nameDelegate = delegate; }

    static std::optional<QString> nameForShape(CQLShape* shape);
    // "" when the shapes share none.
    QString name() const;
    void setName(const QString& name);

protected:
    void textDidChange(int text) override;
    void selectionDidChange() override;

private:
    QLPEditObjectNameUtilsDelegate* m_nameDelegate = nullptr;
};
