// The system and customer parameters of the share bank under edit: the definitions in force
// with each parameter's value, the "Use Setting|usrif parameter" mark, and the two sub-files
// "syspara.bin" and "cuspara.bin" they are read from and written to.
//
// The sub-files' bytes are kept as loaded: a sub-file is written back byte for byte until a
// value that it carries is edited, so definitions that do not describe a bank exactly never
// change it unasked. The values shown are always those bytes read under the definitions in
// force (until edited).
#pragma once

#include "definition_file.h"
#include "param_block.h"
#include "sys_param.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

namespace vantor {

class Prompter;

inline constexpr const char *kParseParamTitle = "Parse system parameter file";

class SystemParameters : public QObject {
    Q_OBJECT
  public:
    explicit SystemParameters(QObject *parent = nullptr);

    // The Config folder that holds "SysPara.cfg" and "DefaultSysPara.cfg".
    void setConfigFolder(const QString &folder);
    QString definitionFile() const;
    QString defaultDefinitionFile() const;

    // The first load: "SysPara.cfg" seeded from the factory file when missing, then loaded.
    void openDefinitions(Prompter &prompter);
    // Loads the definitions of a file (the working file, or one being imported); the values
    // are read again from the bytes kept.
    void loadDefinitions(const QString &path, Prompter &prompter);

    const ParamDefinitions &definitions() const { return defs_; }
    const ParamList &group(ParamGroup g) const { return defs_.groups[groupIndex(g)]; }
    // A group takes new definitions (the definition manager's Apply) and "SysPara.cfg" is
    // written; false (definitions unchanged) when it cannot be.
    bool replaceGroup(ParamGroup g, const ParamList &params);
    // All three groups take new definitions (Resume, Import) without writing a file.
    void replaceDefinitions(const ParamDefinitions &defs);

    // The bank's byte order (SSU header Flags bit 7 clear), used to read and write blocks.
    void setBigEndian(bool bigEndian) { bigEndian_ = bigEndian; }
    bool bigEndian() const { return bigEndian_; }

    bool useSysPara() const { return useSysPara_; }
    void setUseSysPara(bool use);
    const SysParaHead &sysParaHead() const { return head_; }

    // Sets one value from text as the value fields take it; the message when refused.
    std::optional<QString> setValueText(ParamGroup g, int index, const QString &text);
    // Sets an Item's choice or an Integer's number directly.
    void setValue(ParamGroup g, int index, uint32_t value);

    // The sub-files as the share-bank open hands them over: nothing (not in the bank) or
    // their bytes. A length other than the definitions' is reported (warning).
    void loadSysPara(const std::optional<QByteArray> &bytes, Prompter &prompter);
    void loadCusPara(const std::optional<QByteArray> &bytes, Prompter &prompter);
    // The sub-files for a share-bank save: "syspara.bin" only while the mark is set;
    // an empty "cuspara.bin" is none.
    std::optional<QByteArray> sysParaBytes() const;
    QByteArray cusParaBytes() const;
    // After a save the written bytes are those kept.
    void keepWritten();

    // ParseSysPara / ParseCusPara on a sub-file of the Temp folder: the file's length, 0
    // for an empty path or a missing file (with its message).
    int64_t parseSysPara(const QString &path, Prompter &prompter);
    int64_t parseCusPara(const QString &path, Prompter &prompter);
    // SaveSysParaToFile / SaveCusParaToFile: the length written, 0 when there is nothing
    // to write, nothing (after the message) when the file cannot be written.
    std::optional<int64_t> saveSysParaToFile(const QString &path, Prompter &prompter);
    std::optional<int64_t> saveCusParaToFile(const QString &path, Prompter &prompter);

  signals:
    // New definitions (input fields to be rebuilt); -1 for all three groups.
    void definitionsChanged(int group);
    // Values or the mark changed.
    void valuesChanged();

  private:
    void readKeptValues();
    void markEdited(ParamGroup g);
    std::optional<int64_t> writeSubFile(const QString &path, const QByteArray &bytes,
                                        const char *nullNameMessage, Prompter &prompter);

    QString configFolder_;
    ParamDefinitions defs_;
    bool bigEndian_ = true;
    bool useSysPara_ = false;
    SysParaHead head_;
    std::optional<QByteArray> sysParaKept_;
    std::optional<QByteArray> cusParaKept_;
    bool sysParaEdited_ = false;
    bool cusParaEdited_ = false;
};

} // namespace vantor
