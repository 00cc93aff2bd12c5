// ui/project_editor/file_type_dialog.h — TdlgEditFileType: a file-type
// group's name ("文件类型:") and its extensions ("文件扩展名:"), written to
// the file-type list file on OK.
//
//   TdlgEditFileType dialog(parent);
//   dialog.SetGroup("Images", ".gif;.jpg;");     // "编辑文件类型"; none: "新建文件类型"
//   if (dialog.exec() == QDialog::Accepted) App().ReloadFileTypes();
#pragma once

#include <QDialog>

class QLineEdit;

namespace ks {

class TdlgEditFileType : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kNewCaption = QT_TRANSLATE_NOOP("ks::TdlgEditFileType", "新建文件类型");
    static constexpr const char* kEditCaption = QT_TRANSLATE_NOOP("ks::TdlgEditFileType", "编辑文件类型");
    static constexpr const char* kRefusedText
        = QT_TRANSLATE_NOOP("ks::TdlgEditFileType", "文件类型名不能为空，也不能包含 \"=\"、换行或以 \"[\"、\";\" 开头");

    // fileTypesPath: the file-type list file the group is written to.
    explicit TdlgEditFileType(const QString& fileTypesPath, QWidget* parent = nullptr);

    // The group to edit; without a call the dialog makes a new one.
    void SetGroup(const QString& name, const QString& extensions);

    // Writes the group; a name the file cannot hold is refused and the
    // dialog stays open.
    void accept() override;

private:
    QString m_path;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_extensions = nullptr;
};

} // namespace ks
