#pragma once

// The parts the catalogue's table is made of, each in the unit that knows its classes.

#include "jucekelvoralib/src/DeclarativeUI/Builder/ElementTable.h"

#include <string>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
std::vector<SWidgetRow> BuiltInWidgetRows();
std::vector<SActionRow> BuiltInActionRows();
void BuildTabbedGroup(UIBuilder& builder, ISmartComponentListener* listener, const XmlTools::Node* element,
                      const std::string& title);
bool BuildSharedWidgets(UIBuilder& builder, const XmlTools::Node* element, const std::string& name,
                        SSharedComponents& objects);
} // namespace JuceKelvoraLib::DeclarativeUI
