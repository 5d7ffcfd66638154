#pragma once

// One part of the plug-in's own data that a project carries: where its live copy lies, and how
// to reload, empty and write it and prepare a project folder for it. The project controller
// walks the modules in their order; the modules know nothing of archives or project folders.

#include <string>
#include <utility>

namespace JuceKelvoraLib
{
class IProjectModule
{
public:
    explicit IProjectModule(std::string name) : mName(std::move(name)) {}
    virtual ~IProjectModule() = default;
    IProjectModule(const IProjectModule&) = delete;
    IProjectModule& operator=(const IProjectModule&) = delete;

    // After a project was loaded: the live data read again from its file or folder. False when
    // it could not be taken in; the module then shows what it held before.
    virtual bool Reload() = 0;
    // For a new project; keepEmpty leaves no fresh empty item behind. False when it could not
    // be emptied; the project controller puts back what it had set aside.
    virtual bool Clear(bool keepEmpty) = 0;
    // Before a project is saved: the live data written to its file or folder.
    virtual bool Save() = 0;
    // The live file or folder that a project stores.
    virtual std::string GetPath() const = 0;
    // The name a single-file module's file has in a project folder; "" for a folder module.
    virtual std::string GetFileName() const = 0;
    virtual void PrepareForImport(const std::string& /*projectFolder*/) {}
    virtual void PrepareForExport(const std::string& /*projectFolder*/) {}

    const std::string& GetName() const { return mName; }

private:
    std::string mName;
};
} // namespace JuceKelvoraLib
