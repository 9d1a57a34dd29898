#pragma once

#include <string>

namespace quaystone::testing {

// A package's project file in the layout that the IDE writes: the first group
// sets Base and the defaults of Config (Debug, the IDE's last choice) and
// Platform; the next ones turn Base, Base_Win32/Win64, Cfg_1 (Debug), Cfg_2
// (Release) and their platform keys on from those; then the groups of
// settings per key. Each settings group adds to what the earlier ones gave.
inline std::string IdeWrittenDproj(const std::string& configurations =
                                       "        <BuildConfiguration Include=\"Release\">\r\n"
                                       "            <Key>Cfg_2</Key>\r\n"
                                       "            <CfgParent>Base</CfgParent>\r\n"
                                       "        </BuildConfiguration>\r\n") {
  return "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n"
         "    <PropertyGroup>\r\n"
         "        <ProjectGuid>{5B3E8C1A-7F0D-4C52-9B1E-2F6A0D4C8E11}</ProjectGuid>\r\n"
         "        <MainSource>dxCoreRS25.dpk</MainSource>\r\n"
         "        <ProjectVersion>18.2</ProjectVersion>\r\n"
         "        <Base>True</Base>\r\n"
         "        <Config Condition=\"'$(Config)'==''\">Debug</Config>\r\n"
         "        <Platform Condition=\"'$(Platform)'==''\">Win32</Platform>\r\n"
         "        <TargetedPlatforms>3</TargetedPlatforms>\r\n"
         "        <AppType>Package</AppType>\r\n"
         "    </PropertyGroup>\r\n"
         "    <PropertyGroup Condition=\"'$(Config)'=='Base' or '$(Base)'!=''\">\r\n"
         "        <Base>true</Base>\r\n"
         "    </PropertyGroup>\r\n"
         "    <PropertyGroup Condition=\"('$(Platform)'=='Win32' and '$(Base)'=='true') or "
         "'$(Base_Win32)'!=''\">\r\n"
         "        <Base_Win32>true</Base_Win32>\r\n"
         "        <CfgParent>Base</CfgParent>\r\n"
         "        <Base>true</Base>\r\n"
         "    </PropertyGroup>\r\n"
         "    <PropertyGroup Condition=\"('$(Platform)'=='Win64' and '$(Base)'=='true') or "
         "'$(Base_Win64)'!=''\">\r\n"
         "        <Base_Win64>true</Base_Win64>\r\n"
         "        <CfgParent>Base</CfgParent>\r\n"
         "        <Base>true</Base>\r\n"
         "    </PropertyGroup>\r\n"
         "    <PropertyGroup Condition=\"'$(Config)'=='Debug' or '$(Cfg_1)'!=''\">\r\n"
         "        <Cfg_1>true</Cfg_1>\r\n"
         "        <CfgParent>Base</CfgParent>\r\n"
         "        <Base>true</Base>\r\n"
         "    </PropertyGroup>\r\n"
         "    <PropertyGroup Condition=\"'$(Config)'=='Release' or '$(Cfg_2)'!=''\">\r\n"
         "        <Cfg_2>true</Cfg_2>\r\n"
         "        <CfgParent>Base</CfgParent>\r\n"
         "        <Base>true</Base>\r\n"
         "    </PropertyGroup>\r\n"
         "    <PropertyGroup Condition=\"('$(Platform)'=='Win64' and '$(Cfg_2)'=='true') or "
         "'$(Cfg_2_Win64)'!=''\">\r\n"
         "        <Cfg_2_Win64>true</Cfg_2_Win64>\r\n"
         "        <CfgParent>Cfg_2</CfgParent>\r\n"
         "        <Cfg_2>true</Cfg_2>\r\n"
         "        <Base>true</Base>\r\n"
         "    </PropertyGroup>\r\n"
         "    <PropertyGroup Condition=\"'$(Base)'!=''\">\r\n"
         "        "
         "<DCC_UnitSearchPath>$(BDS)/source;..\\common\\;$(DCC_UnitSearchPath)</DCC_UnitSearchPath>\r\n"
         "        <DCC_Namespace>System;Xml;Data;$(DCC_Namespace)</DCC_Namespace>\r\n"
         "    </PropertyGroup>\r\n"
         "    <PropertyGroup Condition=\"'$(Base_Win32)'!=''\">\r\n"
         "        <DCC_UnitSearchPath>win32only;$(DCC_UnitSearchPath)</DCC_UnitSearchPath>\r\n"
         "    </PropertyGroup>\r\n"
         "    <PropertyGroup Condition=\"'$(Base_Win64)'!=''\">\r\n"
         "        <DCC_UnitSearchPath>$(NOT_DEFINED_ANYWHERE)/x;64 "
         "bit;$(DCC_UnitSearchPath)</DCC_UnitSearchPath>\r\n"
         "    </PropertyGroup>\r\n"
         "    <PropertyGroup Condition=\"'$(Cfg_1)'!=''\">\r\n"
         "        <DCC_Define>DEBUG;$(DCC_Define)</DCC_Define>\r\n"
         "    </PropertyGroup>\r\n"
         "    <PropertyGroup Condition=\"'$(Cfg_2)'!=''\">\r\n"
         "        <DCC_Define>RELEASE;$(DCC_Define)</DCC_Define>\r\n"
         "    </PropertyGroup>\r\n"
         "    <PropertyGroup Condition=\"'$(Cfg_2_Win64)'!=''\">\r\n"
         "        <DCC_Define>WIN64_BUILD;$(DCC_Define)</DCC_Define>\r\n"
         "    </PropertyGroup>\r\n"
         "    <ItemGroup>\r\n"
         "        <BuildConfiguration Include=\"Base\">\r\n"
         "            <Key>Base</Key>\r\n"
         "        </BuildConfiguration>\r\n"
         "        <BuildConfiguration Include=\"Debug\">\r\n"
         "            <Key>Cfg_1</Key>\r\n"
         "            <CfgParent>Base</CfgParent>\r\n"
         "        </BuildConfiguration>\r\n" +
         configurations +
         "    </ItemGroup>\r\n"
         "</Project>\r\n";
}

}  // namespace quaystone::testing
