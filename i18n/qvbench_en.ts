<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>qvbench</name>
    <message>
        <source>关于我们!</source>
        <translation>About us!</translation>
    </message>
    <message>
        <source>QV系列采集模块</source>
        <translation>QV Series Acquisition Modules</translation>
    </message>
    <message>
        <source>测试软件V22.9</source>
        <translation>Test software V22.9</translation>
    </message>
    <message>
        <source>Velmora 维尔摩拉测控技术有限公司</source>
        <translation>Velmora Measurement and Control Technology Co., Ltd.</translation>
    </message>
    <message>
        <source>服务电话：400-820-1725</source>
        <translation>Service hotline: 400-820-1725</translation>
    </message>
    <message>
        <source>技术支持：0571-8690-2216（工作日 8:30-17:30）</source>
        <translation>Technical support: 0571-8690-2216 (workdays 8:30-17:30)</translation>
    </message>
    <message>
        <source>资料下载：https://www.velmora.example/download</source>
        <translation>Downloads: https://www.velmora.example/download</translation>
    </message>
    <message>
        <source>地址：浙江省杭州市滨江区江南大道1688号 维尔摩拉科技园3号楼</source>
        <translation>Address: Building 3, Velmora Technology Park, 1688 Jiangnan Avenue, Binjiang District, Hangzhou, Zhejiang</translation>
    </message>
    <message>
        <source>邮编：310052</source>
        <translation>Postcode: 310052</translation>
    </message>
    <message>
        <source>软件使用说明</source>
        <translation>How to use the software</translation>
    </message>
    <message>
        <source>1、第一步先执行搜索，搜索到相应的模块后在主窗口会弹出相应的模块地址号；此时可停止搜索；</source>
        <translation>1. Scan: run a search first; every module found appears in the main window with its address. You may stop the search once your modules are listed.</translation>
    </message>
    <message>
        <source>2、选中搜索到的模块单击对应的测试即可测试模块参数</source>
        <translation>2. Test: select a found module and click Test to test the module&apos;s parameters.</translation>
    </message>
    <message>
        <source>多余的参数：%1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>缺少选项 %1</source>
        <translation>Missing option %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>--time-scale 应为大于 0、不大于 100 的数：%1</source>
        <translation>--time-scale must be a number greater than 0 and not greater than 100: %1</translation>
    </message>
    <message>
        <source>显示本帮助。</source>
        <translation>Show this help.</translation>
    </message>
    <message>
        <source>串口：设备路径、ComN、tcp://主机:端口（串口服务器，透明传输）、mbtcp://主机[:端口]（Modbus TCP 网关，默认端口 502），或 sim（内置模拟总线）。</source>
        <translation>Serial port: device path, ComN, tcp://host:port (serial device server, transparent mode), mbtcp://host[:port] (Modbus TCP gateway, default port 502), or sim (built-in simulated bus).</translation>
    </message>
    <message>
        <source>串口设置（默认 9600,n,8,1）。</source>
        <translation>Serial settings (default 9600,n,8,1).</translation>
    </message>
    <message>
        <source>所有等待和间隔乘以此系数（默认 1；小于 1 仅用于在模拟总线上快速运行）。</source>
        <translation>Multiply all waits and intervals by this factor (default 1; below 1 only for fast runs on the simulated bus).</translation>
    </message>
    <message>
        <source>输出文字的语言：zh（默认）或 en。</source>
        <translation>Language of the output texts: zh (default) or en.</translation>
    </message>
    <message>
        <source>串口已关闭</source>
        <translation>Serial port closed</translation>
    </message>
    <message>
        <source>地址%1的模块没有应答身份信息（%2）</source>
        <translation>Module at address %1 did not answer its identity (%2)</translation>
    </message>
    <message>
        <source>型号%1的测试窗口%2尚未提供</source>
        <translation>Test window %2 for model %1 is not available yet</translation>
    </message>
    <message>
        <source>不打开窗口运行模块的测试窗口：执行 N 次轮询，以一个 JSON 对象输出所有具名控件的状态。</source>
        <translation>Run a module&apos;s test window without showing it: poll N times and print the state of every named control as one JSON object.</translation>
    </message>
    <message>
        <source>模块的总线地址（0..255）。</source>
        <translation>Bus address of the module (0..255).</translation>
    </message>
    <message>
        <source>型号；不给出时先读取模块的身份信息。</source>
        <translation>Model; without it the module&apos;s identity is read first.</translation>
    </message>
    <message>
        <source>轮询次数（默认 1）。</source>
        <translation>Number of polls (default 1).</translation>
    </message>
    <message>
        <source>与 --model 同用：电压量程（默认 0，如同尚未搜索）。</source>
        <translation>With --model: voltage range (default 0, as before a scan).</translation>
    </message>
    <message>
        <source>与 --model 同用：电流量程（默认 0，如同尚未搜索）。</source>
        <translation>With --model: current range (default 0, as before a scan).</translation>
    </message>
    <message>
        <source>扩展寄存器区的模块（身份信息在 0x00F0）。</source>
        <translation>Module with the extended register area (identity at 0x00F0).</translation>
    </message>
    <message>
        <source>用法：qvbench dump --port PORT --address A [--model M [--voltage V] [--current I]] [--ticks N] [--extended|--battery]</source>
        <translation>Usage: qvbench dump --port PORT --address A [--model M [--voltage V] [--current I]] [--ticks N] [--extended|--battery]</translation>
    </message>
    <message>
        <source>--ticks 应为 0 到 100000 的整数</source>
        <translation>--ticks must be an integer from 0 to 100000</translation>
    </message>
    <message>
        <source>--model 应为 1 到 6 个字符</source>
        <translation>--model must be 1 to 6 characters</translation>
    </message>
    <message>
        <source>--voltage 和 --current 应为 0 到 65535 的整数</source>
        <translation>--voltage and --current must be integers from 0 to 65535</translation>
    </message>
    <message>
        <source>不打开窗口扫描地址范围内的模块，每找到一个模块输出一行 JSON。</source>
        <translation>Scan an address range for modules without opening a window; print one JSON line per module found.</translation>
    </message>
    <message>
        <source>起始地址（默认 0）。</source>
        <translation>First address (default 0).</translation>
    </message>
    <message>
        <source>结束地址（默认 250）。</source>
        <translation>Last address (default 250).</translation>
    </message>
    <message>
        <source>电池监测模块（身份信息在 0x0203）。</source>
        <translation>Battery monitoring module (identity at 0x0203).</translation>
    </message>
    <message>
        <source>没有找到模块,请查明原因!</source>
        <translation>No module found, please check the cause!</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>新打开的窗口立即使用所选语言，已打开的窗口在程序重新启动后切换。</source>
        <translation>Windows opened from now on use the chosen language; windows already open switch after the program restarts.</translation>
    </message>
    <message>
        <source>显示用法</source>
        <translation>Show usage</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>界面语言：zh 或 en（默认为上次的选择或系统语言）</source>
        <translation>Interface language: zh or en (default: the last choice or the system language)</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>模块型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>电压量程</source>
        <translation>Voltage range</translation>
    </message>
    <message>
        <source>电流量程</source>
        <translation>Current range</translation>
    </message>
    <message>
        <source>版本</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>工具栏</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>通讯参数</source>
        <translation>Comm settings</translation>
    </message>
    <message>
        <source>配置通讯</source>
        <translation>Configure</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>退出(&amp;x)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>配置操作(&amp;C)</source>
        <translation>&amp;Configuration</translation>
    </message>
    <message>
        <source>串口通讯设置(&amp;C)</source>
        <translation>Serial port settings(&amp;C)</translation>
    </message>
    <message>
        <source>地址设置(&amp;A)</source>
        <translation>&amp;Address settings</translation>
    </message>
    <message>
        <source>搜索(&amp;S)</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>测试(&amp;D)</source>
        <translation>&amp;Diagnostic test</translation>
    </message>
    <message>
        <source>工具(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>使用说明(C)</source>
        <translation>Usage(C)</translation>
    </message>
    <message>
        <source>联系我们(&amp;A)</source>
        <translation>Contact &amp;us</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>请先选中需要设定的传感器！</source>
        <translation>Please select the sensor to configure first!</translation>
    </message>
    <message>
        <source>QV系列采集器通用测试软件(V25.03.14)-Velmora</source>
        <translation>QV Series Acquisition Module Test Software (V25.03.14) - Velmora</translation>
    </message>
    <message>
        <source>错误提示</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>串口 %1 无法打开：
%2</source>
        <translation>Serial port %1 cannot be opened:
%2</translation>
    </message>
    <message>
        <source>正在搜索模块，总线忙，请搜索结束后再测试！</source>
        <translation>Searching for modules, the bus is busy. Please test after the search ends!</translation>
    </message>
    <message>
        <source>请确认已搜索到模块并已选中需要测试的模块地址！</source>
        <translation>Please make sure modules were found and the module address to test is selected!</translation>
    </message>
    <message>
        <source>型号%1对应的测试窗口%2尚未提供，无法打开。</source>
        <translation>Test window %2 for model %1 is not available yet and cannot be opened.</translation>
    </message>
    <message>
        <source>成功</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>模块无应答</source>
        <translation>No reply from module</translation>
    </message>
    <message>
        <source>应答不完整</source>
        <translation>Incomplete reply</translation>
    </message>
    <message>
        <source>应答长度错误</source>
        <translation>Wrong reply length</translation>
    </message>
    <message>
        <source>应答校验错误</source>
        <translation>Reply checksum error</translation>
    </message>
    <message>
        <source>模块拒绝执行(异常码%1)</source>
        <translation>Module refused (exception code %1)</translation>
    </message>
    <message>
        <source>模块拒绝执行(异常码%1 %2)</source>
        <translation>Module refused (exception code %1 %2)</translation>
    </message>
    <message>
        <source>网络连接中断</source>
        <translation>Network connection lost</translation>
    </message>
    <message>
        <source>模块地址：%1　网络已重新连接</source>
        <translation>Module address: %1  network connection restored</translation>
    </message>
    <message>
        <source>%1，正在重新连接…；%2</source>
        <translation>%1, reconnecting…; %2</translation>
    </message>
    <message>
        <source>尚未读到数值</source>
        <translation>no values read yet</translation>
    </message>
    <message>
        <source>记录中</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>记录到 %1</source>
        <translation>Recording to %1</translation>
    </message>
    <message>
        <source>请在“%1”中输入数值！</source>
        <translation>Please enter a number in “%1”!</translation>
    </message>
    <message>
        <source>“%1”中的“%2”不是数，请输入%3～%4之间的整数！</source>
        <translation>“%2” in “%1” is not a number; please enter a whole number from %3 to %4!</translation>
    </message>
    <message>
        <source>“%1”应为整数，请输入%2～%3之间的整数！</source>
        <translation>“%1” must be a whole number; please enter one from %2 to %3!</translation>
    </message>
    <message>
        <source>“%1”应在%2～%3之间！</source>
        <translation>“%1” must be from %2 to %3!</translation>
    </message>
    <message>
        <source>模块拒绝执行</source>
        <translation>Module refused</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>来源</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>串口未打开</source>
        <translation>Serial port not open</translation>
    </message>
    <message>
        <source>串口出错</source>
        <translation>Serial port error</translation>
    </message>
    <message>
        <source>没有选择串口</source>
        <translation>No serial port chosen</translation>
    </message>
    <message>
        <source>地址“%1”不是有效的数字，地址应为0～255之间的整数！</source>
        <translation>Address &quot;%1&quot; is not a valid number; the address must be an integer from 0 to 255!</translation>
    </message>
    <message>
        <source>地址%1超出范围，地址应为0～255之间的整数！</source>
        <translation>Address %1 is out of range; the address must be an integer from 0 to 255!</translation>
    </message>
    <message>
        <source>串口设置“%1”格式无效，应为 波特率,校验,数据位,停止位</source>
        <translation>Serial settings &quot;%1&quot; are invalid; expected baud,parity,data bits,stop bits</translation>
    </message>
    <message>
        <source>无效的波特率：%1</source>
        <translation>Invalid baud rate: %1</translation>
    </message>
    <message>
        <source>无效的校验方式：“%1”</source>
        <translation>Invalid parity: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>无效的数据位：%1</source>
        <translation>Invalid data bits: %1</translation>
    </message>
    <message>
        <source>无效的停止位：%1</source>
        <translation>Invalid stop bits: %1</translation>
    </message>
    <message>
        <source>串口 %1 不存在，请检查串口号或设备路径</source>
        <translation>Serial port %1 does not exist; please check the port number or device path</translation>
    </message>
    <message>
        <source>串口 %1 已被其他程序占用或没有访问权限</source>
        <translation>Serial port %1 is in use by another program or access is denied</translation>
    </message>
    <message>
        <source>无法打开串口 %1：%2</source>
        <translation>Cannot open serial port %1: %2</translation>
    </message>
    <message>
        <source>串口 %1 不接受设置 %2：%3</source>
        <translation>Serial port %1 does not accept settings %2: %3</translation>
    </message>
    <message>
        <source>串口 %1 出错：%2</source>
        <translation>Serial port %1 error: %2</translation>
    </message>
    <message>
        <source>网络端口“%1”格式无效，应为 tcp://主机:端口（端口 1～65535），例如 tcp://192.168.1.200:4001</source>
        <translation>Network port &quot;%1&quot; is invalid; expected tcp://host:port (port 1-65535), e.g. tcp://192.168.1.200:4001</translation>
    </message>
    <message>
        <source>网络端口“%1”格式无效，应为 mbtcp://主机[:端口]（端口 1～65535，默认 502），例如 mbtcp://192.168.1.200</source>
        <translation>Network port &quot;%1&quot; is invalid; expected mbtcp://host[:port] (port 1-65535, default 502), e.g. mbtcp://192.168.1.200</translation>
    </message>
    <message>
        <source>连接 %1 超时（%2 秒内无响应），请检查串口服务器的地址、端口和网络</source>
        <translation>Connection to %1 timed out (no response within %2 s); please check the serial server&apos;s address, port and network</translation>
    </message>
    <message>
        <source>无法连接 %1：%2</source>
        <translation>Cannot connect to %1: %2</translation>
    </message>
    <message>
        <source>串口服务器断开了连接</source>
        <translation>The serial server closed the connection</translation>
    </message>
    <message>
        <source>网络连接 %1 已断开：%2</source>
        <translation>Network connection %1 lost: %2</translation>
    </message>
    <message>
        <source>网络连接 %1 已恢复</source>
        <translation>Network connection %1 restored</translation>
    </message>
    <message>
        <source>内置模拟总线</source>
        <translation>Built-in simulated bus</translation>
    </message>
    <message>
        <source>请选择或输入串口</source>
        <translation>Please choose or enter a serial port</translation>
    </message>
    <message>
        <source>串口 %1 不存在</source>
        <translation>Serial port %1 does not exist</translation>
    </message>
    <message>
        <source>串口不支持%1位数据位，请选择5、6、7或8位数据位。</source>
        <translation>The serial port does not support %1 data bits; please choose 5, 6, 7 or 8 data bits.</translation>
    </message>
    <message>
        <source>串口不支持流控制“Xon/RTS”(不能同时使用Xon/Xoff和RTS)，请选择None、Xon/Xoff或RTS。</source>
        <translation>The serial port does not support flow control &quot;Xon/RTS&quot; (Xon/Xoff and RTS cannot be combined); please choose None, Xon/Xoff or RTS.</translation>
    </message>
    <message>
        <source>无效的流控制：%1</source>
        <translation>Invalid flow control: %1</translation>
    </message>
    <message>
        <source>本机串口不支持1.5位停止位，请选择1或2位停止位。</source>
        <translation>This computer&apos;s serial port does not support 1.5 stop bits; please choose 1 or 2 stop bits.</translation>
    </message>
    <message>
        <source>地址设置</source>
        <translation>Address settings</translation>
    </message>
    <message>
        <source>支路命令</source>
        <translation>Module command</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>模块：</source>
        <translation>Module:</translation>
    </message>
    <message>
        <source>地址[十进制]：</source>
        <translation>Address [decimal]:</translation>
    </message>
    <message>
        <source>波特率：</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <source>奇偶校验设置</source>
        <translation>Parity settings</translation>
    </message>
    <message>
        <source>无校验</source>
        <translation>No parity</translation>
    </message>
    <message>
        <source>奇校验</source>
        <translation>Odd parity</translation>
    </message>
    <message>
        <source>偶校验</source>
        <translation>Even parity</translation>
    </message>
    <message>
        <source>2位停止位</source>
        <translation>2 stop bits</translation>
    </message>
    <message>
        <source>广播命令</source>
        <translation>Broadcast command</translation>
    </message>
    <message>
        <source>地址0是广播地址，不能设为模块地址！</source>
        <translation>Address 0 is the broadcast address and cannot be a module address!</translation>
    </message>
    <message>
        <source>地址%1已被列表中的模块%2(型号%3)占用，两个模块地址相同将无法通讯！按确定仍然修改，否则按取消</source>
        <translation>Address %1 is used by module %2 (model %3) in the list; two modules with the same address cannot communicate! Press OK to change it anyway, otherwise Cancel</translation>
    </message>
    <message>
        <source>波特率“%1”不是列表中的波特率，请从列表中选择！</source>
        <translation>Baud rate &quot;%1&quot; is not in the list; please choose one from the list!</translation>
    </message>
    <message>
        <source>地址%1是广播地址，此命令将修改总线上所有模块的地址和波特率！按确定发送，否则按取消</source>
        <translation>Address %1 is the broadcast address; this command changes the address and baud rate of every module on the bus! Press OK to send, otherwise Cancel</translation>
    </message>
    <message>
        <source>成功!</source>
        <translation>Success!</translation>
    </message>
    <message>
        <source>模块配置成功!</source>
        <translation>Module configured!</translation>
    </message>
    <message>
        <source>失败!</source>
        <translation>Failed!</translation>
    </message>
    <message>
        <source>模块配置失败!</source>
        <translation>Module configuration failed!</translation>
    </message>
    <message>
        <source>请选择校验方式！</source>
        <translation>Please choose a parity!</translation>
    </message>
    <message>
        <source>地址%1是广播地址，此命令将修改总线上所有模块的奇偶校验！按确定发送，否则按取消</source>
        <translation>Address %1 is the broadcast address; this command changes the parity of every module on the bus! Press OK to send, otherwise Cancel</translation>
    </message>
    <message>
        <source>奇偶校验配置成功!</source>
        <translation>Parity configured!</translation>
    </message>
    <message>
        <source>奇偶校验配置失败!</source>
        <translation>Parity configuration failed!</translation>
    </message>
    <message>
        <source>广播命令将把总线上所有模块的地址改为%1、波特率改为%2！按确定发送，否则按取消</source>
        <translation>The broadcast command will set every module on the bus to address %1 and baud rate %2! Press OK to send, otherwise Cancel</translation>
    </message>
    <message>
        <source>广播命令发送失败：%1</source>
        <translation>Broadcast command failed: %1</translation>
    </message>
    <message>
        <source>提示!</source>
        <translation>Note!</translation>
    </message>
    <message>
        <source>广播命令已发送、请重新搜索确认地址是否已改！</source>
        <translation>Broadcast command sent; please search again to check that the address changed!</translation>
    </message>
    <message>
        <source>串口通讯设置</source>
        <translation>Serial port settings</translation>
    </message>
    <message>
        <source>Com3、/dev/ttyUSB0 或 sim</source>
        <translation>Com3, /dev/ttyUSB0 or sim</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>标志</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>空格</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>流控制</source>
        <translation>Flow control</translation>
    </message>
    <message>
        <source>端口：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>数据位：</source>
        <translation>Data bits:</translation>
    </message>
    <message>
        <source>奇偶校验：</source>
        <translation>Parity:</translation>
    </message>
    <message>
        <source>停止位：</source>
        <translation>Stop bits:</translation>
    </message>
    <message>
        <source>网络连接：%1（经串口服务器；波特率、校验、数据位、停止位和流控制以串口服务器的设置为准，这里的设置对网络连接不起作用）</source>
        <translation>Network connection: %1 (through a serial server; baud rate, parity, data bits, stop bits and flow control are those set in the serial server, the settings here do not apply to network connections)</translation>
    </message>
    <message>
        <source>打开设备：%1</source>
        <translation>Opens device: %1</translation>
    </message>
    <message>
        <source>搜索联网的模块,如果要改变串口和波特率,按取消键返回测试程序窗口，进行重新设置! 如果是多功能功率型产品注意选取下例复选框中的型号。</source>
        <translation>Search for the modules on the bus. To change the serial port or baud rate, press Cancel to return to the test program window and set them again! For multi-function power products, tick the matching model in the check boxes below.</translation>
    </message>
    <message>
        <source>串  口：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>搜索地址范围从</source>
        <translation>Search addresses from</translation>
    </message>
    <message>
        <source>单击设置串口通讯参数</source>
        <translation>Click to set the serial communication parameters</translation>
    </message>
    <message>
        <source>到</source>
        <translation>to</translation>
    </message>
    <message>
        <source>根据产品型号进行勾选，没显示默认不勾选</source>
        <translation>Tick according to the product model; if not shown, leave unticked</translation>
    </message>
    <message>
        <source>5717*系列/19625/56355/56972/56602/1562*型5590*系列</source>
        <translation>5717* series/19625/56355/56972/56602/1562* type 5590* series</translation>
    </message>
    <message>
        <source>51751/51851系列电池巡检仪</source>
        <translation>51751/51851 series battery monitors</translation>
    </message>
    <message>
        <source>请先选择电脑上正确的COM口，否则会报错！</source>
        <translation>Please choose the computer&apos;s correct COM port first, otherwise an error occurs!</translation>
    </message>
    <message>
        <source>已扫描 %1/%2 个地址，找到 %3 个模块</source>
        <translation>Scanned %1/%2 addresses, found %3 modules</translation>
    </message>
    <message>
        <source>搜索结束：地址%1～%2共%3个，找到%4个模块</source>
        <translation>Search finished: addresses %1-%2 (%3), found %4 modules</translation>
    </message>
    <message>
        <source>搜索已停止：地址%1～%2共%3个，已扫描%4个，找到%5个模块</source>
        <translation>Search stopped: addresses %1-%2 (%3), scanned %4, found %5 modules</translation>
    </message>
    <message>
        <source>搜索中断(%1)：地址%2～%3共%4个，已扫描%5个，找到%6个模块</source>
        <translation>Search interrupted (%1): addresses %2-%3 (%4), scanned %5, found %6 modules</translation>
    </message>
    <message>
        <source>搜索模块....</source>
        <translation>Searching for modules....</translation>
    </message>
    <message>
        <source>扫描地址：</source>
        <translation>Scanning address:</translation>
    </message>
    <message>
        <source>已搜索到模块，可停止搜索</source>
        <translation>Modules found, you may stop the search</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>
        串  口： %1

        波特率：%2</source>
        <translation>
        Port: %1

        Baud rate: %2</translation>
    </message>
    <message>
        <source>搜索未能开始：%1</source>
        <translation>The search could not start: %1</translation>
    </message>
    <message>
        <source>搜索模块失败!</source>
        <translation>Module search failed!</translation>
    </message>
    <message>
        <source>停止搜索!</source>
        <translation>Search stopped!</translation>
    </message>
    <message>
        <source>没有搜索到模块!</source>
        <translation>No module found!</translation>
    </message>
    <message>
        <source>起始地址错误：%1</source>
        <translation>Invalid first address: %1</translation>
    </message>
    <message>
        <source>结束地址错误：%1</source>
        <translation>Invalid last address: %1</translation>
    </message>
    <message>
        <source>起始地址%1大于结束地址%2，请重新输入搜索地址范围！</source>
        <translation>First address %1 is greater than last address %2; please enter the search range again!</translation>
    </message>
    <message>
        <source>请勿随意更改模块名,否则有可能会导致在本软件上无法正常测试！按确定执行修改否则按取消</source>
        <translation>Do not change the module name casually, or the module may no longer test correctly in this software! Press OK to change it, otherwise Cancel</translation>
    </message>
    <message>
        <source>长度错误，6个字符长度!</source>
        <translation>Wrong length, 6 characters required!</translation>
    </message>
    <message>
        <source>型号中含有无效字符，型号只能由英文字母、数字等字符组成!</source>
        <translation>The model contains invalid characters; only letters and digits are allowed!</translation>
    </message>
    <message>
        <source>型号中含有小写字母，型号中的字母一定要大写！按确定仍按原样写入，否则按取消</source>
        <translation>The model contains lowercase letters; letters in the model must be uppercase! Press OK to write it as it is, otherwise Cancel</translation>
    </message>
    <message>
        <source>数据超范围，应小于65536!</source>
        <translation>Value out of range, must be less than 65536!</translation>
    </message>
    <message>
        <source>请输入小于51的值(最大屏蔽零点值为0.5%)!</source>
        <translation>Please enter a value less than 51 (maximum zero suppression is 0.5%)!</translation>
    </message>
    <message>
        <source>数据超范围，时间应小于36000</source>
        <translation>Value out of range, the time must be less than 36000</translation>
    </message>
    <message>
        <source>数据超范围，时间应小于48</source>
        <translation>Value out of range, the count must be less than 48</translation>
    </message>
    <message>
        <source>模块配置成功!时间写入10代表1秒</source>
        <translation>Module configured! A time of 10 means 1 second</translation>
    </message>
    <message>
        <source>主动上传参数个数配置成功!</source>
        <translation>Upload parameter count configured!</translation>
    </message>
    <message>
        <source>数据格式错误，请输入不小于0的整数!</source>
        <translation>Invalid format, please enter an integer not less than 0!</translation>
    </message>
    <message>
        <source>请先选择测量方式(三相四线或三相三线)!</source>
        <translation>Please choose the measurement mode first (3-phase 4-wire or 3-phase 3-wire)!</translation>
    </message>
    <message>
        <source>参数配置选项</source>
        <translation>Configuration options</translation>
    </message>
    <message>
        <source>产品型号设置</source>
        <translation>Product model</translation>
    </message>
    <message>
        <source>注：型号中的字母一定要大写；要使用本软件请勿随意更改型号。</source>
        <translation>Note: letters in the model must be uppercase; do not change the model casually if you want to use this software.</translation>
    </message>
    <message>
        <source>设置1</source>
        <translation>Set 1</translation>
    </message>
    <message>
        <source>产品量程值写入(不参与计算)</source>
        <translation>Product range write (not used in calculation)</translation>
    </message>
    <message>
        <source>电压量程：</source>
        <translation>Voltage range:</translation>
    </message>
    <message>
        <source>电流量程：</source>
        <translation>Current range:</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>响应时间设置</source>
        <translation>Response time</translation>
    </message>
    <message>
        <source>读响应</source>
        <translation>Read response</translation>
    </message>
    <message>
        <source>响应代码：</source>
        <translation>Response code:</translation>
    </message>
    <message>
        <source>测量方式设置</source>
        <translation>Measurement mode</translation>
    </message>
    <message>
        <source>三相四线</source>
        <translation>3-phase 4-wire</translation>
    </message>
    <message>
        <source>三相三线</source>
        <translation>3-phase 3-wire</translation>
    </message>
    <message>
        <source>零点屏蔽值</source>
        <translation>Zero suppression</translation>
    </message>
    <message>
        <source>写入值</source>
        <translation>Write value</translation>
    </message>
    <message>
        <source>(最大屏蔽0.5%)</source>
        <translation>(max. suppression 0.5%)</translation>
    </message>
    <message>
        <source>无线模块主动上传参数设置</source>
        <translation>Wireless module upload settings</translation>
    </message>
    <message>
        <source>上传间隔时间：</source>
        <translation>Upload interval:</translation>
    </message>
    <message>
        <source>时间设置</source>
        <translation>Set time</translation>
    </message>
    <message>
        <source>上传参数个数：</source>
        <translation>Upload parameter count:</translation>
    </message>
    <message>
        <source>个数设置</source>
        <translation>Set count</translation>
    </message>
    <message>
        <source>读版本</source>
        <translation>Read version</translation>
    </message>
    <message>
        <source>软件版本：</source>
        <translation>Software version:</translation>
    </message>
    <message>
        <source>模块地址：%1</source>
        <translation>Module address: %1</translation>
    </message>
    <message>
        <source>命令未发送</source>
        <translation>Command not sent</translation>
    </message>
    <message>
        <source>未能读取模块参数</source>
        <translation>Could not read the module parameters</translation>
    </message>
    <message>
        <source>串口打开失败，%1：%2</source>
        <translation>Serial port failed to open, %1: %2</translation>
    </message>
    <message>
        <source>串口出错，%1：%2</source>
        <translation>Serial port error, %1: %2</translation>
    </message>
    <message>
        <source>%1.%2版</source>
        <translation>Version %1.%2</translation>
    </message>
    <message>
        <source>根据产品标签在量程框中输入实际量程值</source>
        <translation>Enter the actual range values from the product label in the range boxes</translation>
    </message>
    <message>
        <source>以上测量的谐波为每个通道的谐波总含量</source>
        <translation>The harmonics measured above are each channel&apos;s total harmonic content</translation>
    </message>
    <message>
        <source>Error! 谐波读取通讯错误 </source>
        <translation>Error! Harmonics read communication error </translation>
    </message>
    <message>
        <source>修改566159</source>
        <translation>Change to 566159</translation>
    </message>
    <message>
        <source>QV-56609/56607/56601 6路交流采集模块产品测试窗口</source>
        <translation>QV-56609/56607/56601 6-channel AC acquisition module test window</translation>
    </message>
    <message>
        <source>1－3量程:</source>
        <translation>Range 1-3:</translation>
    </message>
    <message>
        <source>4－6量程:</source>
        <translation>Range 4-6:</translation>
    </message>
    <message>
        <source>频率:</source>
        <translation>Frequency:</translation>
    </message>
    <message>
        <source>零点调试</source>
        <translation>Zero adjust</translation>
    </message>
    <message>
        <source>交直流电压零点调试</source>
        <translation>AC/DC voltage zero adjust</translation>
    </message>
    <message>
        <source>额定值校正</source>
        <translation>Rated calibration</translation>
    </message>
    <message>
        <source>置初始相位值</source>
        <translation>Set initial phase</translation>
    </message>
    <message>
        <source>三路电压电流组合产品可当三路功率产品测量显示，请把产品软件型号改为566159</source>
        <translation>3-channel voltage/current combination products can be measured as 3-channel power products; change the product software model to 566159</translation>
    </message>
    <message>
        <source>QV-56951 14路产品测试窗口</source>
        <translation>QV-56951 14-channel product test window</translation>
    </message>
    <message>
        <source>1-7路量程:</source>
        <translation>Range 1-7:</translation>
    </message>
    <message>
        <source>8-14路量程:</source>
        <translation>Range 8-14:</translation>
    </message>
    <message>
        <source>频率%1:</source>
        <translation>Frequency %1:</translation>
    </message>
    <message>
        <source>零点调试1</source>
        <translation>Zero adjust 1</translation>
    </message>
    <message>
        <source>零点调试2</source>
        <translation>Zero adjust 2</translation>
    </message>
    <message>
        <source>额定值校正1-7</source>
        <translation>Rated calibration 1-7</translation>
    </message>
    <message>
        <source>额定值校正8-14</source>
        <translation>Rated calibration 8-14</translation>
    </message>
    <message>
        <source>QV-56907A 16路交流产品测试窗口</source>
        <translation>QV-56907A 16-channel AC product test window</translation>
    </message>
    <message>
        <source>1-8路量程:</source>
        <translation>Range 1-8:</translation>
    </message>
    <message>
        <source>9-16路量程:</source>
        <translation>Range 9-16:</translation>
    </message>
    <message>
        <source>%1路:</source>
        <translation>Ch %1:</translation>
    </message>
    <message>
        <source>AD%1频率:</source>
        <translation>AD%1 frequency:</translation>
    </message>
    <message>
        <source>%1谐波含量:</source>
        <translation>%1 harmonics:</translation>
    </message>
    <message>
        <source>所有额定值校正</source>
        <translation>Calibrate all rated values</translation>
    </message>
    <message>
        <source>置初始相位值(不保存)</source>
        <translation>Set initial phase (not saved)</translation>
    </message>
    <message>
        <source>QV-56751 12路/24路产品测试窗口</source>
        <translation>QV-56751 12/24-channel product test window</translation>
    </message>
    <message>
        <source>1-12路量程:</source>
        <translation>Range 1-12:</translation>
    </message>
    <message>
        <source>13-24路量程:</source>
        <translation>Range 13-24:</translation>
    </message>
    <message>
        <source>注:量程参数请对照产品标签上的输入量程填入</source>
        <translation>Note: enter the range parameters from the input ranges on the product label</translation>
    </message>
    <message>
        <source>额定值校正1</source>
        <translation>Rated calibration 1</translation>
    </message>
    <message>
        <source>额定值校正2</source>
        <translation>Rated calibration 2</translation>
    </message>
    <message>
        <source>QV-56759H/56757H/56759H 12路/24路交流产品测试窗口</source>
        <translation>QV-56759H/56757H/56759H 12/24-channel AC product test window</translation>
    </message>
    <message>
        <source>AD%1频率</source>
        <translation>AD%1 frequency</translation>
    </message>
    <message>
        <source>AD%1相序</source>
        <translation>AD%1 phase sequence</translation>
    </message>
    <message>
        <source>%1谐波含量</source>
        <translation>%1 harmonics</translation>
    </message>
    <message>
        <source>额定值校正1-12路</source>
        <translation>Rated calibration ch 1-12</translation>
    </message>
    <message>
        <source>你确定要校准1-12路额定值吗？按ENTER确认</source>
        <translation>Calibrate the rated values of channels 1-12? Press ENTER to confirm</translation>
    </message>
    <message>
        <source>额定值校正13-24路</source>
        <translation>Rated calibration ch 13-24</translation>
    </message>
    <message>
        <source>额定置初值(不保存)</source>
        <translation>Rated initial value (not saved)</translation>
    </message>
    <message>
        <source>通讯错误!</source>
        <translation>Communication error!</translation>
    </message>
    <message>
        <source>通讯正常!</source>
        <translation>Communication OK!</translation>
    </message>
    <message>
        <source>未读到信号，校准停止</source>
        <translation>No signal read, calibration stopped</translation>
    </message>
    <message>
        <source>报警阀值错误</source>
        <translation>Alarm threshold error</translation>
    </message>
    <message>
        <source>报警功能码错误</source>
        <translation>Alarm function code error</translation>
    </message>
    <message>
        <source>通讯正常</source>
        <translation>Communication OK</translation>
    </message>
    <message>
        <source>请输入1～%1之间的路号!</source>
        <translation>Please enter a channel number from 1 to %1!</translation>
    </message>
    <message>
        <source>请输入0～65535之间的数!</source>
        <translation>Please enter a number from 0 to 65535!</translation>
    </message>
    <message>
        <source>写入的功能代码不正确,请重新输入!功能代码范围为0-4!</source>
        <translation>Invalid function code, please enter it again! The function code range is 0-4!</translation>
    </message>
    <message>
        <source>写入的功能代码不正确,请重新输入!功能代码范围为0-3!</source>
        <translation>Invalid function code, please enter it again! The function code range is 0-3!</translation>
    </message>
    <message>
        <source>返回提示</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>读取与发送命令冲突，命令发送不成功,请重新发送</source>
        <translation>Read and command collided, the command was not sent; please send it again</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>写入的报警阀值不正确,请重新输入!阀值范围为1-110!</source>
        <translation>Invalid alarm threshold, please enter it again! The threshold range is 1-110!</translation>
    </message>
    <message>
        <source>总电压:</source>
        <translation>Total voltage:</translation>
    </message>
    <message>
        <source>%1路电流:</source>
        <translation>Ch %1 current:</translation>
    </message>
    <message>
        <source>%1路有功功率:</source>
        <translation>Ch %1 active power:</translation>
    </message>
    <message>
        <source>%1路功率因素:</source>
        <translation>Ch %1 power factor:</translation>
    </message>
    <message>
        <source>%1路无功功率:</source>
        <translation>Ch %1 reactive power:</translation>
    </message>
    <message>
        <source>%1路正有功电度:</source>
        <translation>Ch %1 fwd active energy:</translation>
    </message>
    <message>
        <source>%1路正无功电度:</source>
        <translation>Ch %1 fwd reactive energy:</translation>
    </message>
    <message>
        <source>%1路反有功电度:</source>
        <translation>Ch %1 rev active energy:</translation>
    </message>
    <message>
        <source>%1路反无功电度:</source>
        <translation>Ch %1 rev reactive energy:</translation>
    </message>
    <message>
        <source>继电器%1阈值:</source>
        <translation>Relay %1 threshold:</translation>
    </message>
    <message>
        <source>继电器%1功能:</source>
        <translation>Relay %1 function:</translation>
    </message>
    <message>
        <source>继电器%1阈值2:</source>
        <translation>Relay %1 threshold 2:</translation>
    </message>
    <message>
        <source>继电器%1报警:</source>
        <translation>Relay %1 alarm:</translation>
    </message>
    <message>
        <source>单路,第</source>
        <translation>Single, no. </translation>
    </message>
    <message>
        <source>0:自动报警关闭</source>
        <translation>0: automatic alarm off</translation>
    </message>
    <message>
        <source>1:下限报警</source>
        <translation>1: low alarm</translation>
    </message>
    <message>
        <source>2:上限报警</source>
        <translation>2: high alarm</translation>
    </message>
    <message>
        <source>3:区域外报警</source>
        <translation>3: out-of-band alarm</translation>
    </message>
    <message>
        <source>4:区域内报警</source>
        <translation>4: in-band alarm</translation>
    </message>
    <message>
        <source>QV-56602 6路采集报警控制模块测试-Velmora测试软件</source>
        <translation>QV-56602 6-channel acquisition alarm control module test - Velmora test software</translation>
    </message>
    <message>
        <source>停止读数，发送命令</source>
        <translation>Stop reading, send command</translation>
    </message>
    <message>
        <source>电压量程:</source>
        <translation>Voltage range:</translation>
    </message>
    <message>
        <source>电流量程:</source>
        <translation>Current range:</translation>
    </message>
    <message>
        <source>自动校准满量程:</source>
        <translation>Auto-calibrate full scale:</translation>
    </message>
    <message>
        <source>（更改设置前请先停止读数）</source>
        <translation>(stop reading before changing settings)</translation>
    </message>
    <message>
        <source>报警阀值1设定(%):</source>
        <translation>Alarm threshold 1 (%):</translation>
    </message>
    <message>
        <source>报警阀值2设定(%):</source>
        <translation>Alarm threshold 2 (%):</translation>
    </message>
    <message>
        <source>报警功能设定:</source>
        <translation>Alarm function:</translation>
    </message>
    <message>
        <source>继电器报警参数设定:</source>
        <translation>Relay alarm parameters:</translation>
    </message>
    <message>
        <source>手动输入需控制继电器的路号:</source>
        <translation>Relay channel to control (manual):</translation>
    </message>
    <message>
        <source>1代表闭合100ms</source>
        <translation>1 means closed for 100ms</translation>
    </message>
    <message>
        <source>继电器报警超范围设置:</source>
        <translation>Relay alarm out-of-range setting:</translation>
    </message>
    <message>
        <source>继电器报警回差设置:</source>
        <translation>Relay alarm hysteresis:</translation>
    </message>
    <message>
        <source>自动校准从</source>
        <translation>Auto-calibrate from</translation>
    </message>
    <message>
        <source>1代表超范围100ms之后报警</source>
        <translation>1 means alarm 100ms after out of range</translation>
    </message>
    <message>
        <source>10代表报警回差为1%,出厂默认</source>
        <translation>10 means 1% hysteresis, factory default</translation>
    </message>
    <message>
        <source>1-3路设定</source>
        <translation>Set ch 1-3</translation>
    </message>
    <message>
        <source>4-7路设定</source>
        <translation>Set ch 4-7</translation>
    </message>
    <message>
        <source>设定</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>所有继电器闭合</source>
        <translation>Close all relays</translation>
    </message>
    <message>
        <source>所有继电器断开</source>
        <translation>Open all relays</translation>
    </message>
    <message>
        <source>单路继电器闭合</source>
        <translation>Close one relay</translation>
    </message>
    <message>
        <source>单路继电器断开</source>
        <translation>Open one relay</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>继电器状态</source>
        <translation>Relay state</translation>
    </message>
    <message>
        <source>电量清零</source>
        <translation>Clear energy</translation>
    </message>
    <message>
        <source>自动校准</source>
        <translation>Auto calibration</translation>
    </message>
    <message>
        <source>号;地址继电器状态代码:</source>
        <translation>; address relay state code:</translation>
    </message>
    <message>
        <source>7-1路</source>
        <translation>Ch 7-1</translation>
    </message>
    <message>
        <source>产品校准</source>
        <translation>Product calibration</translation>
    </message>
    <message>
        <source>你确定要执行自动校准额定值吗？按ENTER确认</source>
        <translation>Run the automatic rated-value calibration? Press ENTER to confirm</translation>
    </message>
    <message>
        <source>写入的报警阀值不正确,请重新输入!阀值范围为5-110!</source>
        <translation>Invalid alarm threshold, please enter it again! The threshold range is 5-110!</translation>
    </message>
    <message>
        <source>%1路上限阀值:</source>
        <translation>Ch %1 high threshold:</translation>
    </message>
    <message>
        <source>%1路功能:</source>
        <translation>Ch %1 function:</translation>
    </message>
    <message>
        <source>%1路阀值2:</source>
        <translation>Ch %1 threshold 2:</translation>
    </message>
    <message>
        <source>QV-56750/56758/57758/57750 24路采集报警控制模块测试-Velmora测试软件</source>
        <translation>QV-56750/56758/57758/57750 24-channel acquisition alarm control module test - Velmora test software</translation>
    </message>
    <message>
        <source>上限报警阀值设定(%):</source>
        <translation>High alarm threshold (%):</translation>
    </message>
    <message>
        <source>1代表50mS</source>
        <translation>1 means 50mS</translation>
    </message>
    <message>
        <source>1-12路设定</source>
        <translation>Set ch 1-12</translation>
    </message>
    <message>
        <source>13-24路设定</source>
        <translation>Set ch 13-24</translation>
    </message>
    <message>
        <source>继电器闭合(特殊)</source>
        <translation>Close relay (special)</translation>
    </message>
    <message>
        <source>启动检测报警</source>
        <translation>Start alarm check</translation>
    </message>
    <message>
        <source>报警延时设置</source>
        <translation>Alarm delay</translation>
    </message>
    <message>
        <source>AD手动复位</source>
        <translation>AD manual reset</translation>
    </message>
    <message>
        <source>继电器状态代码:</source>
        <translation>Relay state code:</translation>
    </message>
    <message>
        <source>1-8路</source>
        <translation>Ch 1-8</translation>
    </message>
    <message>
        <source>9-16路</source>
        <translation>Ch 9-16</translation>
    </message>
    <message>
        <source>17-24路</source>
        <translation>Ch 17-24</translation>
    </message>
    <message>
        <source>请在文本框中输入实际量程(量程值详见产品标签)</source>
        <translation>Enter the actual range in the text boxes (see the product label for the range values)</translation>
    </message>
    <message>
        <source>你确定要校准额定值吗？按ENTER确认</source>
        <translation>Calibrate the rated values? Press ENTER to confirm</translation>
    </message>
    <message>
        <source>初始相位值:</source>
        <translation>Initial phase:</translation>
    </message>
    <message>
        <source> 2路=&gt;</source>
        <translation> Ch 2=&gt;</translation>
    </message>
    <message>
        <source> 3路=&gt;</source>
        <translation> Ch 3=&gt;</translation>
    </message>
    <message>
        <source> 4路=&gt;</source>
        <translation> Ch 4=&gt;</translation>
    </message>
    <message>
        <source>Error! 电量读取通讯错误 </source>
        <translation>Error! Energy read communication error </translation>
    </message>
    <message>
        <source>%1路有功:</source>
        <translation>Ch %1 active:</translation>
    </message>
    <message>
        <source>%1路无功:</source>
        <translation>Ch %1 reactive:</translation>
    </message>
    <message>
        <source>QV-56621 8路交流产品测试窗口</source>
        <translation>QV-56621 8-channel AC product test window</translation>
    </message>
    <message>
        <source>1-4路量程:</source>
        <translation>Range 1-4:</translation>
    </message>
    <message>
        <source>5-8路量程:</source>
        <translation>Range 5-8:</translation>
    </message>
    <message>
        <source>QV-56901 16路交流产品测试窗口</source>
        <translation>QV-56901 16-channel AC product test window</translation>
    </message>
    <message>
        <source>56605H勾选</source>
        <translation>56605H ticked</translation>
    </message>
    <message>
        <source>1,5路量程</source>
        <translation>Range ch 1,5</translation>
    </message>
    <message>
        <source>1-4路量程</source>
        <translation>Range ch 1-4</translation>
    </message>
    <message>
        <source>2-4,6-8路量程</source>
        <translation>Range ch 2-4,6-8</translation>
    </message>
    <message>
        <source>5-8路量程</source>
        <translation>Range ch 5-8</translation>
    </message>
    <message>
        <source>量程值写入</source>
        <translation>Write range</translation>
    </message>
    <message>
        <source>数据超范围，量程值应为1～65535!</source>
        <translation>Value out of range, the range value must be 1-65535!</translation>
    </message>
    <message>
        <source>56601H 6路谐波型产品测试窗口</source>
        <translation>56601H 6-channel harmonic product test window</translation>
    </message>
    <message>
        <source>总有功功率:</source>
        <translation>Total active power:</translation>
    </message>
    <message>
        <source>总无功功率:</source>
        <translation>Total reactive power:</translation>
    </message>
    <message>
        <source>A相电压:</source>
        <translation>Phase A voltage:</translation>
    </message>
    <message>
        <source>B相电压:</source>
        <translation>Phase B voltage:</translation>
    </message>
    <message>
        <source>C相电压:</source>
        <translation>Phase C voltage:</translation>
    </message>
    <message>
        <source>A相电流:</source>
        <translation>Phase A current:</translation>
    </message>
    <message>
        <source>B相电流:</source>
        <translation>Phase B current:</translation>
    </message>
    <message>
        <source>C相电流:</source>
        <translation>Phase C current:</translation>
    </message>
    <message>
        <source>频率A:</source>
        <translation>Frequency A:</translation>
    </message>
    <message>
        <source>频率B:</source>
        <translation>Frequency B:</translation>
    </message>
    <message>
        <source>频率C:</source>
        <translation>Frequency C:</translation>
    </message>
    <message>
        <source>功率因数:</source>
        <translation>Power factor:</translation>
    </message>
    <message>
        <source>视在功率A:</source>
        <translation>Apparent power A:</translation>
    </message>
    <message>
        <source>视在功率B:</source>
        <translation>Apparent power B:</translation>
    </message>
    <message>
        <source>视在功率C:</source>
        <translation>Apparent power C:</translation>
    </message>
    <message>
        <source>单位：有功电量：kWH </source>
        <translation>Units: active energy: kWH </translation>
    </message>
    <message>
        <source>无功电量：Kvar/h</source>
        <translation>Reactive energy: Kvar/h</translation>
    </message>
    <message>
        <source>功率：W</source>
        <translation>Power: W</translation>
    </message>
    <message>
        <source>频率：Hz</source>
        <translation>Frequency: Hz</translation>
    </message>
    <message>
        <source>电压线性点</source>
        <translation>Voltage linearity points</translation>
    </message>
    <message>
        <source>电流线性点</source>
        <translation>Current linearity points</translation>
    </message>
    <message>
        <source>相位角测试点</source>
        <translation>Phase angle test points</translation>
    </message>
    <message>
        <source> 线性测试为自动跟踪</source>
        <translation> Linearity test tracks automatically</translation>
    </message>
    <message>
        <source>执行自动检验数据</source>
        <translation>Check data automatically</translation>
    </message>
    <message>
        <source>超标</source>
        <translation> out of tolerance</translation>
    </message>
    <message>
        <source>A相</source>
        <translation>Phase A</translation>
    </message>
    <message>
        <source> A相</source>
        <translation> Phase A</translation>
    </message>
    <message>
        <source> B相</source>
        <translation> Phase B</translation>
    </message>
    <message>
        <source> C相</source>
        <translation> Phase C</translation>
    </message>
    <message>
        <source>电压超标</source>
        <translation>voltage out of tolerance</translation>
    </message>
    <message>
        <source>电流超标</source>
        <translation>current out of tolerance</translation>
    </message>
    <message>
        <source> 有功功率超标</source>
        <translation> active power out of tolerance</translation>
    </message>
    <message>
        <source> 无功功率超标</source>
        <translation> reactive power out of tolerance</translation>
    </message>
    <message>
        <source> 功率因数超标</source>
        <translation> power factor out of tolerance</translation>
    </message>
    <message>
        <source>不正常</source>
        <translation>Abnormal</translation>
    </message>
    <message>
        <source> Pa有功功率超标</source>
        <translation> Pa active power out of tolerance</translation>
    </message>
    <message>
        <source> Pb有功功率超标</source>
        <translation> Pb active power out of tolerance</translation>
    </message>
    <message>
        <source> Pc有功功率超标</source>
        <translation> Pc active power out of tolerance</translation>
    </message>
    <message>
        <source>请确认输入信号是否正确？信号值偏低！</source>
        <translation>Please check the input signal: the signal is too low!</translation>
    </message>
    <message>
        <source>请确认输入信号是否正确？信号值偏高！</source>
        <translation>Please check the input signal: the signal is too high!</translation>
    </message>
    <message>
        <source>满量程无需校正,在0.2级精度范围内</source>
        <translation>Full scale needs no correction, within 0.2 class accuracy</translation>
    </message>
    <message>
        <source>信号值与量程相差过大，校正系数超出范围，无法校正！</source>
        <translation>The signal differs too much from the range; the correction factor is out of range, cannot correct!</translation>
    </message>
    <message>
        <source>%1相功率因数%2偏离0.7071过多，相位码超出0～255，无法进行相位调试！请检查输入信号。</source>
        <translation>Phase %1 power factor %2 deviates too far from 0.7071; the phase code is outside 0-255, cannot adjust the phase! Please check the input signal.</translation>
    </message>
    <message>
        <source>定时器</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>累积时间:</source>
        <translation>Elapsed time:</translation>
    </message>
    <message>
        <source>重新计时</source>
        <translation>Restart timer</translation>
    </message>
    <message>
        <source>停止计时</source>
        <translation>Stop timer</translation>
    </message>
    <message>
        <source>发送周期</source>
        <translation>Send period</translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>发送周期应为1～65535之间的毫秒数，请重新输入！</source>
        <translation>The send period must be 1-65535 ms, please enter it again!</translation>
    </message>
    <message>
        <source>串口打开失败：%1</source>
        <translation>Serial port failed to open: %1</translation>
    </message>
    <message>
        <source>“%1”不能作为一个字节发送，请输入0～255之间的数！</source>
        <translation>&quot;%1&quot; cannot be sent as one byte, please enter a number from 0 to 255!</translation>
    </message>
    <message>
        <source>请输入%1～%2之间的数！</source>
        <translation>Please enter a number from %1 to %2!</translation>
    </message>
    <message>
        <source>返回字节数:</source>
        <translation>Reply bytes:</translation>
    </message>
    <message>
        <source>清除计数</source>
        <translation>Clear reply bytes</translation>
    </message>
    <message>
        <source>发送:</source>
        <translation>Sent:</translation>
    </message>
    <message>
        <source>收发:</source>
        <translation>Polls:</translation>
    </message>
    <message>
        <source>请在校验值栏内输入准确的校验值！</source>
        <translation>Please enter the correct check value in the check value box!</translation>
    </message>
    <message>
        <source>输入提示！</source>
        <translation>Input note!</translation>
    </message>
    <message>
        <source>文本框中字符有错或已经输入“4000”！</source>
        <translation>The text box contains invalid characters or &quot;4000&quot; was already entered!</translation>
    </message>
    <message>
        <source>相位</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>相位校准时需注意:电压电流信号必须输入满量程值,精度需控制在0.2级以内,否则会影响相位校准精度!校准完成后产品测量的功率值与仪器输出的功率值误差不应超过0.3%!</source>
        <translation>For phase calibration the voltage and current signals must be at full scale with 0.2 class accuracy, otherwise the phase calibration is affected! After calibration the power measured by the product must not differ from the instrument&apos;s output power by more than 0.3%!</translation>
    </message>
    <message>
        <source>单路校准命令</source>
        <translation>Single-channel calibration</translation>
    </message>
    <message>
        <source>调试命令发送框:</source>
        <translation>Debug command box:</translation>
    </message>
    <message>
        <source>单路校正</source>
        <translation>Single correction</translation>
    </message>
    <message>
        <source>本窗口不显示功率因数，请勾选“相位手动”并在调试命令发送框中输入三相相位码！</source>
        <translation>This window does not show the power factor; tick &quot;Manual phase&quot; and enter the three phase codes in the debug command box!</translation>
    </message>
    <message>
        <source>Error! 通讯错误 </source>
        <translation>Error! Communication error </translation>
    </message>
    <message>
        <source>通讯错误:</source>
        <translation>Comm errors:</translation>
    </message>
    <message>
        <source>计数清零</source>
        <translation>Reset counters</translation>
    </message>
    <message>
        <source>开始读数,停止调试</source>
        <translation>Start reading, stop debugging</translation>
    </message>
    <message>
        <source>停止读数,开始调试</source>
        <translation>Stop reading, start debugging</translation>
    </message>
    <message>
        <source>读数据与调试</source>
        <translation>Reading and debugging</translation>
    </message>
    <message>
        <source>提示！</source>
        <translation>Note!</translation>
    </message>
    <message>
        <source>请先停止&apos;自动检验数据&apos;再进行调试！</source>
        <translation>Please stop &apos;Check data automatically&apos; before debugging!</translation>
    </message>
    <message>
        <source>调试框</source>
        <translation>Debug box</translation>
    </message>
    <message>
        <source>相位调试</source>
        <translation>Phase adjust</translation>
    </message>
    <message>
        <source>相位手动</source>
        <translation>Manual phase</translation>
    </message>
    <message>
        <source>调试返回值：</source>
        <translation>Debug reply:</translation>
    </message>
    <message>
        <source>清空显示</source>
        <translation>Clear display</translation>
    </message>
    <message>
        <source>校准与设置命令</source>
        <translation>Calibration and settings commands</translation>
    </message>
    <message>
        <source>关闭串口</source>
        <translation>Close port</translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>模块地址：%1&#x3000;</source>
        <translation>Module address: %1 </translation>
    </message>
    <message>
        <source>通讯中断 %1 秒，显示的是最后一次读到的数值</source>
        <translation>Communication lost for %1 s, showing the last values read</translation>
    </message>
    <message>
        <source>模块无应答，尚未读到数值</source>
        <translation>No reply from module, no values read yet</translation>
    </message>
    <message>
        <source>%1；通讯中断 %2 秒，显示的是最后一次读到的数值</source>
        <translation>%1; communication lost for %2 s, showing the last values read</translation>
    </message>
    <message>
        <source>%1；尚未读到数值</source>
        <translation>%1; no values read yet</translation>
    </message>
    <message>
        <source>QV-57179/57177/57171 32路直流产品测试－Velmora</source>
        <translation>QV-57179/57177/57171 32-channel DC product test - Velmora</translation>
    </message>
    <message>
        <source>1-8路量程值:</source>
        <translation>Range ch 1-8:</translation>
    </message>
    <message>
        <source>9-16路量程值:</source>
        <translation>Range ch 9-16:</translation>
    </message>
    <message>
        <source>17-24路量程值:</source>
        <translation>Range ch 17-24:</translation>
    </message>
    <message>
        <source>25-32路量程值:</source>
        <translation>Range ch 25-32:</translation>
    </message>
    <message>
        <source>校准不成功</source>
        <translation>Calibration failed</translation>
    </message>
    <message>
        <source>要修改脉宽值周期单位等设置，请先停止读数，修改完再点击有效值读取或者其他数值读取,点击关闭串口后可以使用当前串口</source>
        <translation>To change the pulse width period unit and other settings, stop reading first, then click RMS read or another read after the change; click Close port to use the current port elsewhere</translation>
    </message>
    <message>
        <source>AD状态：</source>
        <translation>AD status:</translation>
    </message>
    <message>
        <source>读数选择</source>
        <translation>Read selection</translation>
    </message>
    <message>
        <source>停止读数再修改</source>
        <translation>Stop reading before changing</translation>
    </message>
    <message>
        <source>零点屏蔽设置</source>
        <translation>Zero suppression</translation>
    </message>
    <message>
        <source>50=0.5%以下不测量,0则不屏蔽</source>
        <translation>50 = below 0.5% not measured, 0 = no suppression</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>采样率设置</source>
        <translation>Sampling rate</translation>
    </message>
    <message>
        <source>采样率读取</source>
        <translation>Read sampling rate</translation>
    </message>
    <message>
        <source>采样率返回：</source>
        <translation>Sampling rate reply:</translation>
    </message>
    <message>
        <source>Error! 通讯错误2 </source>
        <translation>Error! Communication error 2 </translation>
    </message>
    <message>
        <source>有效值读取</source>
        <translation>RMS read</translation>
    </message>
    <message>
        <source>平均值读取</source>
        <translation>Average read</translation>
    </message>
    <message>
        <source>占空比读取</source>
        <translation>Duty cycle read</translation>
    </message>
    <message>
        <source>脉宽读取</source>
        <translation>Pulse width read</translation>
    </message>
    <message>
        <source>频率读取</source>
        <translation>Frequency read</translation>
    </message>
    <message>
        <source>正常时间</source>
        <translation>Normal time</translation>
    </message>
    <message>
        <source>时间减半</source>
        <translation>Half time</translation>
    </message>
    <message>
        <source>四分之一时间</source>
        <translation>Quarter time</translation>
    </message>
    <message>
        <source>响应时间:</source>
        <translation>Response time:</translation>
    </message>
    <message>
        <source>脉宽值周期单位修改</source>
        <translation>Change pulse width period unit</translation>
    </message>
    <message>
        <source>频率分辨率设置</source>
        <translation>Frequency resolution</translation>
    </message>
    <message>
        <source>不滤波</source>
        <translation>No filter</translation>
    </message>
    <message>
        <source>5Hz高通滤波</source>
        <translation>5Hz high-pass filter</translation>
    </message>
    <message>
        <source>10Hz高通滤波</source>
        <translation>10Hz high-pass filter</translation>
    </message>
    <message>
        <source>滤波器设置</source>
        <translation>Filter settings</translation>
    </message>
    <message>
        <source>滤波器:</source>
        <translation>Filter:</translation>
    </message>
    <message>
        <source>AD状态：正常</source>
        <translation>AD status: normal</translation>
    </message>
    <message>
        <source>AD状态异常(8421码6-1位):</source>
        <translation>AD status abnormal (8421 code bits 6-1):</translation>
    </message>
    <message>
        <source>交直流零点调试</source>
        <translation>AC/DC zero adjust</translation>
    </message>
    <message>
        <source>直流平均值零点调</source>
        <translation>DC average zero adjust</translation>
    </message>
    <message>
        <source>交流有效值零点调</source>
        <translation>AC RMS zero adjust</translation>
    </message>
    <message>
        <source>平均值额定校正</source>
        <translation>Average rated correction</translation>
    </message>
    <message>
        <source>平均值校正</source>
        <translation>Average correction</translation>
    </message>
    <message>
        <source>单路额定值校正</source>
        <translation>Single rated correction</translation>
    </message>
    <message>
        <source>单路有效值校正</source>
        <translation>Single RMS correction</translation>
    </message>
    <message>
        <source>单路平均值校正</source>
        <translation>Single average correction</translation>
    </message>
    <message>
        <source>数据无返回,请确认输入值是否正常</source>
        <translation>No data returned, please check the input value</translation>
    </message>
    <message>
        <source>QV-5590 16路直流产品测试窗口</source>
        <translation>QV-5590 16-channel DC product test window</translation>
    </message>
    <message>
        <source>1-8量程系数:</source>
        <translation>Range factor ch 1-8:</translation>
    </message>
    <message>
        <source>9-16量程系数:</source>
        <translation>Range factor ch 9-16:</translation>
    </message>
    <message>
        <source>%1路最大:</source>
        <translation>Ch %1 max:</translation>
    </message>
    <message>
        <source>%1路十万分之一:</source>
        <translation>Ch %1 1/100000:</translation>
    </message>
    <message>
        <source>%1路极性:</source>
        <translation>Ch %1 polarity:</translation>
    </message>
    <message>
        <source>万分之一分辨率: 1-16   最大值: 17-32   十万分之一分辨率: 33-48   极性测量: 49-64</source>
        <translation>1/10000 resolution: 1-16   Maximum: 17-32   1/100000 resolution: 33-48   Polarity: 49-64</translation>
    </message>
    <message>
        <source>单位：功率：W</source>
        <translation>Units: power: W</translation>
    </message>
    <message>
        <source>请先选择放大倍数1、2、4或8！</source>
        <translation>Please choose a gain of 1, 2, 4 or 8 first!</translation>
    </message>
    <message>
        <source>单路放大</source>
        <translation>Single gain</translation>
    </message>
    <message>
        <source>单路校准</source>
        <translation>Single calibration</translation>
    </message>
    <message>
        <source>所有额定值校准</source>
        <translation>Calibrate all rated values</translation>
    </message>
    <message>
        <source>放大倍数设置(1,2,4,8)</source>
        <translation>Gain setting (1,2,4,8)</translation>
    </message>
    <message>
        <source>目标:</source>
        <translation>Target:</translation>
    </message>
    <message>
        <source>0 不上传</source>
        <translation>0 no upload</translation>
    </message>
    <message>
        <source>1 上传</source>
        <translation>1 upload</translation>
    </message>
    <message>
        <source>0 自动上传</source>
        <translation>0 auto upload</translation>
    </message>
    <message>
        <source>1 不上传</source>
        <translation>1 no upload</translation>
    </message>
    <message>
        <source>你确定要更新RS485是否主动上传吗？按ENTER确认</source>
        <translation>Update the RS485 active upload setting? Press ENTER to confirm</translation>
    </message>
    <message>
        <source>你确定要更新CAN是否主动上传吗？按ENTER确认</source>
        <translation>Update the CAN active upload setting? Press ENTER to confirm</translation>
    </message>
    <message>
        <source>更新是否主动上传</source>
        <translation>Update active upload</translation>
    </message>
    <message>
        <source>AD放大倍数:</source>
        <translation>AD gain:</translation>
    </message>
    <message>
        <source>RS485主动上传:</source>
        <translation>RS485 active upload:</translation>
    </message>
    <message>
        <source>主动上传个数:</source>
        <translation>Upload count:</translation>
    </message>
    <message>
        <source>CAN主动上传:</source>
        <translation>CAN active upload:</translation>
    </message>
    <message>
        <source>零点屏蔽设定</source>
        <translation>Zero suppression</translation>
    </message>
    <message>
        <source>QV-1597 12路全隔离直流产品测试窗口</source>
        <translation>QV-1597 12-channel fully isolated DC product test window</translation>
    </message>
    <message>
        <source>1-6系数量程:</source>
        <translation>Range factor 1-6:</translation>
    </message>
    <message>
        <source>7-12系数量程:</source>
        <translation>Range factor 7-12:</translation>
    </message>
    <message>
        <source>瞬时%1:</source>
        <translation>Instant %1:</translation>
    </message>
    <message>
        <source>有效值%1:</source>
        <translation>RMS %1:</translation>
    </message>
    <message>
        <source>平均值%1:</source>
        <translation>Average %1:</translation>
    </message>
    <message>
        <source>峰值%1:</source>
        <translation>Peak %1:</translation>
    </message>
    <message>
        <source>电压%1:</source>
        <translation>Voltage %1:</translation>
    </message>
    <message>
        <source>瞬时值: 1-12   电压有效值: 13-24   直流平均值: 25-36   频率: 37-48   峰值: 49-60   电压: 61-72</source>
        <translation>Instant: 1-12   Voltage RMS: 13-24   DC average: 25-36   Frequency: 37-48   Peak: 49-60   Voltage: 61-72</translation>
    </message>
    <message>
        <source>停止读数,开始修改</source>
        <translation>Stop reading, start changing</translation>
    </message>
    <message>
        <source>开始读数,停止修改</source>
        <translation>Start reading, stop changing</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>你确定要更新主动上传个数吗？按ENTER确认</source>
        <translation>Update the active upload count? Press ENTER to confirm</translation>
    </message>
    <message>
        <source>请输入0～65535之间的数！</source>
        <translation>Please enter a number from 0 to 65535!</translation>
    </message>
    <message>
        <source>1,2,4,8,16,32,64倍  对应0-6</source>
        <translation>Gain 1,2,4,8,16,32,64 = codes 0-6</translation>
    </message>
    <message>
        <source>先暂停读数，再点击修改！</source>
        <translation>Pause reading first, then click Change!</translation>
    </message>
    <message>
        <source>QV-55759/55757/55751 24路全隔离直流产品测试窗口</source>
        <translation>QV-55759/55757/55751 24-channel fully isolated DC product test window</translation>
    </message>
    <message>
        <source>25-48为偏高减少命令</source>
        <translation>25-48 are high-reduce commands</translation>
    </message>
    <message>
        <source>单路校准修正值</source>
        <translation>Single calibration correction</translation>
    </message>
    <message>
        <source>对应单路校准路号:</source>
        <translation>Single calibration channel:</translation>
    </message>
    <message>
        <source>额定2置初值</source>
        <translation>Rated 2 initial value</translation>
    </message>
    <message>
        <source>手动</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>修正值“%1”超出范围，请输入0～65535之间的数！</source>
        <translation>Correction &quot;%1&quot; is out of range, please enter a number from 0 to 65535!</translation>
    </message>
    <message>
        <source>第%1路无法由显示值计算修正值，请勾选“手动”并输入修正值！</source>
        <translation>Cannot compute the correction of channel %1 from the shown value; tick &quot;Manual&quot; and enter the correction!</translation>
    </message>
    <message>
        <source> 1A  =&gt;第%1路返回:</source>
        <translation> 1A  =&gt;ch %1 reply:</translation>
    </message>
    <message>
        <source>QV-55767A/55967A/55791A/56757A 24路/10直流全隔离产品测试窗口</source>
        <translation>QV-55767A/55967A/55791A/56757A 24/10-channel fully isolated DC product test window</translation>
    </message>
    <message>
        <source>1-24路电流量程:</source>
        <translation>Current range ch 1-24:</translation>
    </message>
    <message>
        <source>量程写入</source>
        <translation>Write range</translation>
    </message>
    <message>
        <source>额定值校正1-10</source>
        <translation>Rated calibration 1-10</translation>
    </message>
    <message>
        <source>额定值校正11-20</source>
        <translation>Rated calibration 11-20</translation>
    </message>
    <message>
        <source>QV-5597 12路全隔离直流产品测试窗口</source>
        <translation>QV-5597 12-channel fully isolated DC product test window</translation>
    </message>
    <message>
        <source>1-6计算数据:</source>
        <translation>Computed data 1-6:</translation>
    </message>
    <message>
        <source>7-12计算数据:</source>
        <translation>Computed data 7-12:</translation>
    </message>
    <message>
        <source>极性%1:</source>
        <translation>Polarity %1:</translation>
    </message>
    <message>
        <source>零点值写入值:</source>
        <translation>Zero write value:</translation>
    </message>
    <message>
        <source>极性十万分之一: 1-12   万分之一分辨率: 13-24   AD原始数值: 25-36</source>
        <translation>Polarity 1/100000: 1-12   1/10000 resolution: 13-24   AD raw value: 25-36</translation>
    </message>
    <message>
        <source>额定值校准</source>
        <translation>Rated calibration</translation>
    </message>
    <message>
        <source>写入成功</source>
        <translation>Write succeeded</translation>
    </message>
    <message>
        <source>写入失败</source>
        <translation>Write failed</translation>
    </message>
    <message>
        <source>QV-55655/55659/55657 4路单相直流功率产品测试－Velmora</source>
        <translation>QV-55655/55659/55657 4-channel single-phase DC power product test - Velmora</translation>
    </message>
    <message>
        <source>开始读数,停止设置</source>
        <translation>Start reading, stop setting</translation>
    </message>
    <message>
        <source>停止读数,开始设置</source>
        <translation>Stop reading, start setting</translation>
    </message>
    <message>
        <source>请在量程框中输入产品的实际量程，量程见产品标签:</source>
        <translation>Enter the product&apos;s actual range in the range boxes, see the product label:</translation>
    </message>
    <message>
        <source>4路电压产品可读电流寄存器</source>
        <translation>4-channel voltage products can read the current registers</translation>
    </message>
    <message>
        <source>符号型V%1:</source>
        <translation>Signed V%1:</translation>
    </message>
    <message>
        <source>符号型I%1:</source>
        <translation>Signed I%1:</translation>
    </message>
    <message>
        <source>4路电压型号写入</source>
        <translation>Write 4-channel voltage model</translation>
    </message>
    <message>
        <source>写入</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>手动读数</source>
        <translation>Manual read</translation>
    </message>
    <message>
        <source>QV-55625/55629/55627 8路单相直流功率产品测试－Velmora</source>
        <translation>QV-55625/55629/55627 8-channel single-phase DC power product test - Velmora</translation>
    </message>
    <message>
        <source>极性切换</source>
        <translation>Polarity switch</translation>
    </message>
    <message>
        <source>量程切换在以下文本框中输入1时代表为正负极性测量；在文本框中输入0切换单极性测量！</source>
        <translation>Range switch: enter 1 in the boxes below for bipolar measurement; enter 0 to switch to unipolar measurement!</translation>
    </message>
    <message>
        <source>极性值“%1”无效，请输入1(正负极性)或0(单极性)！</source>
        <translation>Polarity value &quot;%1&quot; is invalid, please enter 1 (bipolar) or 0 (unipolar)!</translation>
    </message>
    <message>
        <source>%1路</source>
        <translation>Ch %1</translation>
    </message>
    <message>
        <source> P%1有功功率超标</source>
        <translation> P%1 active power out of tolerance</translation>
    </message>
    <message>
        <source>55601产品测试窗口</source>
        <translation>55601 product test window</translation>
    </message>
    <message>
        <source>量程值只代表软件上运算系数，不代表改变产品量程</source>
        <translation>The range value is only the software&apos;s calculation factor, it does not change the product&apos;s range</translation>
    </message>
    <message>
        <source>%1路电压:</source>
        <translation>Ch %1 voltage:</translation>
    </message>
    <message>
        <source>%1路功率:</source>
        <translation>Ch %1 power:</translation>
    </message>
    <message>
        <source>正负V%1:</source>
        <translation>Bipolar V%1:</translation>
    </message>
    <message>
        <source>正负I%1:</source>
        <translation>Bipolar I%1:</translation>
    </message>
    <message>
        <source>正负功率%1:</source>
        <translation>Bipolar power %1:</translation>
    </message>
    <message>
        <source>56675选中调相位</source>
        <translation>56675 ticked: adjust phase</translation>
    </message>
    <message>
        <source>%1“%2”无效，请输入0～%3之间的整数！</source>
        <translation>%1 &quot;%2&quot; is invalid, please enter an integer from 0 to %3!</translation>
    </message>
    <message>
        <source>报警参数</source>
        <translation>Alarm parameter</translation>
    </message>
    <message>
        <source>报警阀值1</source>
        <translation>Alarm threshold 1</translation>
    </message>
    <message>
        <source>报警阀值2</source>
        <translation>Alarm threshold 2</translation>
    </message>
    <message>
        <source>报警功能</source>
        <translation>Alarm function</translation>
    </message>
    <message>
        <source>回差</source>
        <translation>Hysteresis</translation>
    </message>
    <message>
        <source>延时设置</source>
        <translation>Delay setting</translation>
    </message>
    <message>
        <source>延时报警</source>
        <translation>Alarm delay</translation>
    </message>
    <message>
        <source>继电器脉冲输出</source>
        <translation>Relay pulse output</translation>
    </message>
    <message>
        <source>脉冲值</source>
        <translation>Pulse value</translation>
    </message>
    <message>
        <source>5799写入</source>
        <translation>5799 write</translation>
    </message>
    <message>
        <source>5771/5799/5797产品测试窗口</source>
        <translation>5771/5799/5797 product test window</translation>
    </message>
    <message>
        <source>通讯错误：</source>
        <translation>Comm errors:</translation>
    </message>
    <message>
        <source>直流电压:</source>
        <translation>DC voltage:</translation>
    </message>
    <message>
        <source>直流电流：</source>
        <translation>DC current:</translation>
    </message>
    <message>
        <source>直流功率：</source>
        <translation>DC power:</translation>
    </message>
    <message>
        <source>正向电度：</source>
        <translation>Forward energy:</translation>
    </message>
    <message>
        <source>反向电度：</source>
        <translation>Reverse energy:</translation>
    </message>
    <message>
        <source>交流零点调试</source>
        <translation>AC zero adjust</translation>
    </message>
    <message>
        <source>直流零点调试</source>
        <translation>DC zero adjust</translation>
    </message>
    <message>
        <source>你确定要置标准数吗？按ENTER确认</source>
        <translation>Set the standard values? Press ENTER to confirm</translation>
    </message>
    <message>
        <source>产品复位</source>
        <translation>Product reset</translation>
    </message>
    <message>
        <source>隐藏调试窗口</source>
        <translation>Hide debug window</translation>
    </message>
    <message>
        <source>报警功能：0-关闭；1-下限报警；2-上限报警；3-上下限报警;4-区域</source>
        <translation>Alarm function: 0-off; 1-low alarm; 2-high alarm; 3-high/low alarm; 4-band</translation>
    </message>
    <message>
        <source>报警阀值设置为量程的%比; </source>
        <translation>Alarm threshold as % of range; </translation>
    </message>
    <message>
        <source>报警功能1-4时阀值设置为1-120(对应量程1-120%); </source>
        <translation>With alarm functions 1-4 the threshold is 1-120 (1-120% of range); </translation>
    </message>
    <message>
        <source>报警参数;7电压 8电流,其它对应说明书寄存器； </source>
        <translation>Alarm parameter: 7 voltage, 8 current, others as the manual&apos;s registers; </translation>
    </message>
    <message>
        <source>报警功能：0-关闭；1-下限报警；2-上限报警；3-上下限报警;4-区域;</source>
        <translation>Alarm function: 0-off; 1-low alarm; 2-high alarm; 3-high/low alarm; 4-band;</translation>
    </message>
    <message>
        <source>特殊报警功能：5-下限报警；6-上限报警；7-上下限报警;8-区域</source>
        <translation>Special alarm functions: 5-low alarm; 6-high alarm; 7-high/low alarm; 8-band</translation>
    </message>
    <message>
        <source>报警阀值设置为量程的%比关系; </source>
        <translation>Alarm threshold as % of range; </translation>
    </message>
    <message>
        <source>5-8时阀值为1-1200(对应量程0.1-120%); </source>
        <translation>With 5-8 the threshold is 1-1200 (0.1-120% of range); </translation>
    </message>
    <message>
        <source>延时报警;1 代表持续 100ms</source>
        <translation>Alarm delay: 1 means lasting 100ms</translation>
    </message>
    <message>
        <source>通讯次数：</source>
        <translation>Comm count:</translation>
    </message>
    <message>
        <source>继电器状态：</source>
        <translation>Relay state:</translation>
    </message>
    <message>
        <source>调试命令集</source>
        <translation>Debug commands</translation>
    </message>
    <message>
        <source>文本框中字符有错或已经输入“400000”！</source>
        <translation>The text box contains invalid characters or &quot;400000&quot; was already entered!</translation>
    </message>
    <message>
        <source>地址:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>请输入电压电流的满量程,相位角在60度时调试校准！</source>
        <translation>Enter full-scale voltage and current, adjust and calibrate at a phase angle of 60 degrees!</translation>
    </message>
    <message>
        <source>请输入电压电流的满量程,相位角在45度时调试校准！</source>
        <translation>Enter full-scale voltage and current, adjust and calibrate at a phase angle of 45 degrees!</translation>
    </message>
    <message>
        <source>量程切换</source>
        <translation>Range switch</translation>
    </message>
    <message>
        <source>调试错误提示</source>
        <translation>Debug error</translation>
    </message>
    <message>
        <source>量程切换在以下文本框中输入1时代表切换为小电流测量，此时量程为额定量程的五分之一；在文本框中输入0切换为原额定量程！</source>
        <translation>Range switch: enter 1 in the boxes below to switch to low-current measurement (range is one fifth of the rated range); enter 0 to switch back to the rated range!</translation>
    </message>
    <message>
        <source>请在文本框中输入1或0！</source>
        <translation>Please enter 1 or 0 in the text box!</translation>
    </message>
    <message>
        <source>继电器%1合</source>
        <translation>Relay %1 close</translation>
    </message>
    <message>
        <source>继电器%1分</source>
        <translation>Relay %1 open</translation>
    </message>
    <message>
        <source>请在调试命令发送框中输入1～%1的通道号！</source>
        <translation>Please enter a channel number from 1 to %1 in the debug command box!</translation>
    </message>
    <message>
        <source>第%1路功率因数%2偏离%3过多，相位码超出0～255，无法进行相位调试！请检查输入信号。</source>
        <translation>Channel %1 power factor %2 deviates too far from %3; the phase code is outside 0-255, cannot adjust the phase! Please check the input signal.</translation>
    </message>
    <message>
        <source>校准结束</source>
        <translation>Calibration finished</translation>
    </message>
    <message>
        <source>报警参数:</source>
        <translation>Alarm parameter:</translation>
    </message>
    <message>
        <source>报警阀值1:</source>
        <translation>Alarm threshold 1:</translation>
    </message>
    <message>
        <source>报警阀值2:</source>
        <translation>Alarm threshold 2:</translation>
    </message>
    <message>
        <source>报警功能:</source>
        <translation>Alarm function:</translation>
    </message>
    <message>
        <source>继电器状态:</source>
        <translation>Relay state:</translation>
    </message>
    <message>
        <source>报警回差:</source>
        <translation>Alarm hysteresis:</translation>
    </message>
    <message>
        <source>报警与继电器参数</source>
        <translation>Alarm and relay parameters</translation>
    </message>
    <message>
        <source>脉冲值:</source>
        <translation>Pulse value:</translation>
    </message>
    <message>
        <source>%1中的“%2”不能写入模块，请输入0～%3之间的整数！</source>
        <translation>&quot;%2&quot; in %1 cannot be written to the module, please enter an integer from 0 to %3!</translation>
    </message>
    <message>
        <source>QV-5671/5699/5697产品测试窗口</source>
        <translation>QV-5671/5699/5697 product test window</translation>
    </message>
    <message>
        <source>通讯错误次数：</source>
        <translation>Comm error count:</translation>
    </message>
    <message>
        <source>清零计数</source>
        <translation>Reset counters</translation>
    </message>
    <message>
        <source>开始读数,关闭设置</source>
        <translation>Start reading, close settings</translation>
    </message>
    <message>
        <source>停止读数,进入配置</source>
        <translation>Stop reading, enter configuration</translation>
    </message>
    <message>
        <source>频率：Hz&#x3000;功率：W&#x3000;单位：有功电量：kWH &#x3000;无功电量：Kvar/h</source>
        <translation>Frequency: Hz  Power: W  Units: active energy: kWH  Reactive energy: Kvar/h</translation>
    </message>
    <message>
        <source>总有功:</source>
        <translation>Total active:</translation>
    </message>
    <message>
        <source>总无功:</source>
        <translation>Total reactive:</translation>
    </message>
    <message>
        <source>视在功率:</source>
        <translation>Apparent power:</translation>
    </message>
    <message>
        <source>谐波有功:</source>
        <translation>Harmonic active:</translation>
    </message>
    <message>
        <source>基波有功:</source>
        <translation>Fundamental active:</translation>
    </message>
    <message>
        <source>基波无功:</source>
        <translation>Fundamental reactive:</translation>
    </message>
    <message>
        <source>报警阀值设置为量程的%比关系;  报警回差设置范围为1-100(代表量程的0.1-10%)</source>
        <translation>Alarm threshold as % of range;  alarm hysteresis range 1-100 (0.1-10% of range)</translation>
    </message>
    <message>
        <source>报警阀值设置为量程的%比;</source>
        <translation>Alarm threshold as % of range;</translation>
    </message>
    <message>
        <source>非网络版程序</source>
        <translation>Non-network program</translation>
    </message>
    <message>
        <source>相序:</source>
        <translation>Phase sequence:</translation>
    </message>
    <message>
        <source>错序</source>
        <translation>Wrong sequence</translation>
    </message>
    <message>
        <source>正序</source>
        <translation>Correct sequence</translation>
    </message>
    <message>
        <source>频率1:</source>
        <translation>Frequency 1:</translation>
    </message>
    <message>
        <source>无功A:</source>
        <translation>Reactive A:</translation>
    </message>
    <message>
        <source>无功B:</source>
        <translation>Reactive B:</translation>
    </message>
    <message>
        <source>无功C:</source>
        <translation>Reactive C:</translation>
    </message>
    <message>
        <source>视在功率%1:</source>
        <translation>Apparent power %1:</translation>
    </message>
    <message>
        <source>总视在:</source>
        <translation>Total apparent:</translation>
    </message>
    <message>
        <source>零序I:</source>
        <translation>Zero-sequence I:</translation>
    </message>
    <message>
        <source>总谐波%1:</source>
        <translation>Total harmonics %1:</translation>
    </message>
    <message>
        <source>温度%1:</source>
        <translation>Temperature %1:</translation>
    </message>
    <message>
        <source>接线:</source>
        <translation>Wiring:</translation>
    </message>
    <message>
        <source>电压矢量和:</source>
        <translation>Voltage vector sum:</translation>
    </message>
    <message>
        <source>电流矢量和:</source>
        <translation>Current vector sum:</translation>
    </message>
    <message>
        <source>继电器1:</source>
        <translation>Relay 1:</translation>
    </message>
    <message>
        <source>继电器2:</source>
        <translation>Relay 2:</translation>
    </message>
    <message>
        <source>温度4:</source>
        <translation>Temperature 4:</translation>
    </message>
    <message>
        <source>接线方式:</source>
        <translation>Wiring mode:</translation>
    </message>
    <message>
        <source>开关量:</source>
        <translation>Digital input:</translation>
    </message>
    <message>
        <source>零序电流校正</source>
        <translation>Zero-sequence current correction</translation>
    </message>
    <message>
        <source>%1路温度零点</source>
        <translation>Ch %1 temperature zero</translation>
    </message>
    <message>
        <source>%1路温度额定</source>
        <translation>Ch %1 temperature rated</translation>
    </message>
    <message>
        <source>全部温度零点</source>
        <translation>All temperature zeros</translation>
    </message>
    <message>
        <source>全部温度校正</source>
        <translation>All temperature corrections</translation>
    </message>
    <message>
        <source>电量清零成功!</source>
        <translation>Energy cleared!</translation>
    </message>
    <message>
        <source>电量清零失败!</source>
        <translation>Energy clearing failed!</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>电压量程值:</source>
        <translation>Voltage range value:</translation>
    </message>
    <message>
        <source>电流量程值:</source>
        <translation>Current range value:</translation>
    </message>
    <message>
        <source>量程值不可随意更改,只能按产品铭牌标签上的值写入.</source>
        <translation>Do not change the range values casually; write only the values on the product nameplate.</translation>
    </message>
    <message>
        <source>零点样准100欧0度；   额定校准200欧266.3度；</source>
        <translation>Zero calibration 100 ohm 0 deg;   rated calibration 200 ohm 266.3 deg;</translation>
    </message>
    <message>
        <source>线性点测试300欧558度； 80欧-50.77度；</source>
        <translation>Linearity test 300 ohm 558 deg; 80 ohm -50.77 deg;</translation>
    </message>
    <message>
        <source>QV-5657 三相用电安全产品测试窗口</source>
        <translation>QV-5657 three-phase electrical safety product test window</translation>
    </message>
    <message>
        <source>频率2:</source>
        <translation>Frequency 2:</translation>
    </message>
    <message>
        <source>QV-0657 无线多功能三相用电安全产品测试窗口</source>
        <translation>QV-0657 wireless multi-function three-phase electrical safety product test window</translation>
    </message>
    <message>
        <source>输入接线方式:</source>
        <translation>Input wiring mode:</translation>
    </message>
    <message>
        <source>模拟量%1:</source>
        <translation>Analog %1:</translation>
    </message>
    <message>
        <source>电阻值%1:</source>
        <translation>Resistance %1:</translation>
    </message>
    <message>
        <source>频率：Hz&#x3000;功率：W&#x3000;单位：有功电量：kWH </source>
        <translation>Frequency: Hz  Power: W  Units: active energy: kWH </translation>
    </message>
    <message>
        <source>QV-56915 12路单相功率产品测试窗口</source>
        <translation>QV-56915 12-channel single-phase power product test window</translation>
    </message>
    <message>
        <source>QV-56602/56972 多功能6路/12路单相功率产品测试窗口</source>
        <translation>QV-56602/56972 multi-function 6/12-channel single-phase power product test window</translation>
    </message>
    <message>
        <source>&#x3000;无功电量：Kvar/h</source>
        <translation>  Reactive energy: Kvar/h</translation>
    </message>
    <message>
        <source>量程切换(1:五分之一量程,0:额定量程):</source>
        <translation>Range switch (1: one fifth of range, 0: rated range):</translation>
    </message>
    <message>
        <source>QV-56755 12路单相功率产品测试窗口</source>
        <translation>QV-56755 12-channel single-phase power product test window</translation>
    </message>
    <message>
        <source>单位:有功电量:kWH ,功率:W,频率:Hz</source>
        <translation>Units: active energy: kWH, power: W, frequency: Hz</translation>
    </message>
    <message>
        <source>打开调试窗口</source>
        <translation>Show debug window</translation>
    </message>
    <message>
        <source>QV-56635 7路单相功率产品测试窗口</source>
        <translation>QV-56635 7-channel single-phase power product test window</translation>
    </message>
    <message>
        <source>相位自动(60度)</source>
        <translation>Automatic phase (60 deg)</translation>
    </message>
    <message>
        <source>单路相位调试</source>
        <translation>Single phase adjust</translation>
    </message>
    <message>
        <source>5619产品测试窗口</source>
        <translation>5619 product test window</translation>
    </message>
    <message>
        <source>AB相电压:</source>
        <translation>AB phase voltage:</translation>
    </message>
    <message>
        <source>CA相电压:</source>
        <translation>CA phase voltage:</translation>
    </message>
    <message>
        <source>56615产品测试窗口</source>
        <translation>56615 product test window</translation>
    </message>
    <message>
        <source>有功电量：kWH 无功电量：Kvar/h功率：W频率：Hz</source>
        <translation>Active energy: kWH Reactive energy: Kvar/h Power: W Frequency: Hz</translation>
    </message>
    <message>
        <source>写入型号566019</source>
        <translation>Write model 566019</translation>
    </message>
    <message>
        <source>5659产品测试窗口</source>
        <translation>5659 product test window</translation>
    </message>
    <message>
        <source>AB线电压:</source>
        <translation>AB line voltage:</translation>
    </message>
    <message>
        <source>BC线电压:</source>
        <translation>BC line voltage:</translation>
    </message>
    <message>
        <source>CA线电压:</source>
        <translation>CA line voltage:</translation>
    </message>
    <message>
        <source>QV-56355/56375   2路/4回路三相功率产品测试窗口</source>
        <translation>QV-56355/56375   2/4-circuit three-phase power product test window</translation>
    </message>
    <message>
        <source>开关量</source>
        <translation>Digital input</translation>
    </message>
    <message>
        <source>P%1总</source>
        <translation>P%1 total</translation>
    </message>
    <message>
        <source>Q%1总</source>
        <translation>Q%1 total</translation>
    </message>
    <message>
        <source>C%1总</source>
        <translation>C%1 total</translation>
    </message>
    <message>
        <source>S%1总</source>
        <translation>S%1 total</translation>
    </message>
    <message>
        <source>QV-56595 4回路三相组合功率采集器测试窗口</source>
        <translation>QV-56595 4-circuit three-phase combined power acquisition test window</translation>
    </message>
    <message>
        <source>Q总%1:</source>
        <translation>Q total %1:</translation>
    </message>
    <message>
        <source>COS总%1:</source>
        <translation>COS total %1:</translation>
    </message>
    <message>
        <source>继电器1合</source>
        <translation>Relay 1 close</translation>
    </message>
    <message>
        <source>继电器2合</source>
        <translation>Relay 2 close</translation>
    </message>
    <message>
        <source>相位调试(60度)</source>
        <translation>Phase adjust (60 deg)</translation>
    </message>
    <message>
        <source>自动与手动相位调试  (输入60度相位角)</source>
        <translation>Automatic and manual phase adjust  (input at 60 deg phase angle)</translation>
    </message>
    <message>
        <source>相位单路手动校准</source>
        <translation>Manual single phase calibration</translation>
    </message>
    <message>
        <source>单路额定校正</source>
        <translation>Single rated correction</translation>
    </message>
    <message>
        <source>数据无返回,请确认输入信号是否正常</source>
        <translation>No data returned, please check the input signal</translation>
    </message>
    <message>
        <source>A相电压校准</source>
        <translation>Phase A voltage calibration</translation>
    </message>
    <message>
        <source>B相电压校准</source>
        <translation>Phase B voltage calibration</translation>
    </message>
    <message>
        <source>C相电压校准</source>
        <translation>Phase C voltage calibration</translation>
    </message>
    <message>
        <source>I%1扩展</source>
        <translation>I%1 extended</translation>
    </message>
    <message>
        <source>所有值置初始值</source>
        <translation>Reset all values to initial</translation>
    </message>
    <message>
        <source>QV-56975A 12路单相功率产品测试窗口</source>
        <translation>QV-56975A 12-channel single-phase power product test window</translation>
    </message>
    <message>
        <source>频率：Hz&#x3000;功率：W&#x3000;无功电量：Kvar/h&#x3000;单位：有功电量：kWH </source>
        <translation>Frequency: Hz  Power: W  Reactive energy: Kvar/h  Units: active energy: kWH </translation>
    </message>
    <message>
        <source>I%1扩展:</source>
        <translation>I%1 extended:</translation>
    </message>
    <message>
        <source>无信号</source>
        <translation>No signal</translation>
    </message>
    <message>
        <source>QV-56355A 12路单相功率产品测试窗口</source>
        <translation>QV-56355A 12-channel single-phase power product test window</translation>
    </message>
    <message>
        <source>频率：Hz&#x3000;单位：功率：W&#x3000;无功电量：Kvar/h&#x3000;单位：有功电量：kWH </source>
        <translation>Frequency: Hz  Units: power: W  Reactive energy: Kvar/h  Units: active energy: kWH </translation>
    </message>
    <message>
        <source>电压相序:</source>
        <translation>Voltage phase sequence:</translation>
    </message>
    <message>
        <source>%1组电流矢量和:</source>
        <translation>Group %1 current vector sum:</translation>
    </message>
    <message>
        <source>A1相电压角度:</source>
        <translation>A1 phase voltage angle:</translation>
    </message>
    <message>
        <source>B1相电压角度:</source>
        <translation>B1 phase voltage angle:</translation>
    </message>
    <message>
        <source>C1相电压角度:</source>
        <translation>C1 phase voltage angle:</translation>
    </message>
    <message>
        <source>%1%2相电流角度:</source>
        <translation>%1%2 phase current angle:</translation>
    </message>
    <message>
        <source>输入错误</source>
        <translation>Input error</translation>
    </message>
    <message>
        <source>输入值超范围!</source>
        <translation>Input value out of range!</translation>
    </message>
    <message>
        <source>DA输出控制-路号</source>
        <translation>DA output control - channel</translation>
    </message>
    <message>
        <source>0-5V输出，数据最大6000</source>
        <translation>0-5V output, data max. 6000</translation>
    </message>
    <message>
        <source>0-20mA输出，数据最大24000</source>
        <translation>0-20mA output, data max. 24000</translation>
    </message>
    <message>
        <source>0-10V输出，数据最大12000</source>
        <translation>0-10V output, data max. 12000</translation>
    </message>
    <message>
        <source>4-20mA输出，数据最大24000</source>
        <translation>4-20mA output, data max. 24000</translation>
    </message>
    <message>
        <source>输出规格设置:</source>
        <translation>Output type setting:</translation>
    </message>
    <message>
        <source>输出规格</source>
        <translation>Output type</translation>
    </message>
    <message>
        <source>DA输出校准值</source>
        <translation>DA output calibration value</translation>
    </message>
    <message>
        <source>请在技术人员指导下操作</source>
        <translation>Operate under a technician&apos;s guidance</translation>
    </message>
    <message>
        <source>你确定要执行输出校准吗？按ENTER确认</source>
        <translation>Run the output calibration? Press ENTER to confirm</translation>
    </message>
    <message>
        <source>数据超范围提示</source>
        <translation>Data out of range</translation>
    </message>
    <message>
        <source>校准</source>
        <translation>Calibrate</translation>
    </message>
    <message>
        <source>规格读出</source>
        <translation>Read type</translation>
    </message>
    <message>
        <source>输出规格设置</source>
        <translation>Set output type</translation>
    </message>
    <message>
        <source>请先选择输出规格！</source>
        <translation>Please choose an output type first!</translation>
    </message>
    <message>
        <source>修改不成功</source>
        <translation>Change failed</translation>
    </message>
    <message>
        <source>修改成功</source>
        <translation>Change succeeded</translation>
    </message>
    <message>
        <source>单路输出设置</source>
        <translation>Single output setting</translation>
    </message>
    <message>
        <source>请输入需要修改的数号</source>
        <translation>Please enter the number to change</translation>
    </message>
    <message>
        <source>DA输出值修改</source>
        <translation>Change DA output value</translation>
    </message>
    <message>
        <source>请输入DA输出值</source>
        <translation>Please enter the DA output value</translation>
    </message>
    <message>
        <source>输入值不能为空!</source>
        <translation>The input value cannot be empty!</translation>
    </message>
    <message>
        <source>手动输出校准</source>
        <translation>Manual output calibration</translation>
    </message>
    <message>
        <source>手动校准DA输出</source>
        <translation>Manual DA output calibration</translation>
    </message>
    <message>
        <source>请输入需要写入的输出DA值</source>
        <translation>Please enter the DA output value to write</translation>
    </message>
    <message>
        <source>输入值为空!</source>
        <translation>The input value is empty!</translation>
    </message>
    <message>
        <source>自动输出校准</source>
        <translation>Automatic output calibration</translation>
    </message>
    <message>
        <source>请输入需要修改的数号,输入11结束！</source>
        <translation>Please enter the number to change, 11 to finish!</translation>
    </message>
    <message>
        <source>输出实际值mV/uA</source>
        <translation>Actual output mV/uA</translation>
    </message>
    <message>
        <source>请输入输出读到的实际值(电压为mV/电流为uA),输入0不校准</source>
        <translation>Please enter the actual output value read (voltage in mV / current in uA), 0 for no calibration</translation>
    </message>
    <message>
        <source>输出规格未知，请先读出输出规格！</source>
        <translation>Output type unknown, please read the output type first!</translation>
    </message>
    <message>
        <source>一</source>
        <translation>1</translation>
    </message>
    <message>
        <source>二</source>
        <translation>2</translation>
    </message>
    <message>
        <source>三</source>
        <translation>3</translation>
    </message>
    <message>
        <source>四</source>
        <translation>4</translation>
    </message>
    <message>
        <source>五</source>
        <translation>5</translation>
    </message>
    <message>
        <source>六</source>
        <translation>6</translation>
    </message>
    <message>
        <source>七</source>
        <translation>7</translation>
    </message>
    <message>
        <source>八</source>
        <translation>8</translation>
    </message>
    <message>
        <source>九</source>
        <translation>9</translation>
    </message>
    <message>
        <source>十</source>
        <translation>10</translation>
    </message>
    <message>
        <source>QV-87969/87967/87961/87965 10路DA输出模块测试软件－Velmora</source>
        <translation>QV-87969/87967/87961/87965 10-channel DA output module test software - Velmora</translation>
    </message>
    <message>
        <source>第%1路输出:</source>
        <translation>Output %1:</translation>
    </message>
    <message>
        <source>校准使能:</source>
        <translation>Calibration enable:</translation>
    </message>
    <message>
        <source>第%1路校准值%2</source>
        <translation>Calibration %1%2</translation>
    </message>
    <message>
        <source>：</source>
        <translation>:</translation>
    </message>
    <message>
        <source>校准:电流输出1个字代表2uA；电压输出1个字代表1mV(分辩率2.4mv)</source>
        <translation>Calibration: current output 1 count = 2uA; voltage output 1 count = 1mV (resolution 2.4mv)</translation>
    </message>
    <message>
        <source>1-10路输出同步设置:</source>
        <translation>Synchronous output setting ch 1-10:</translation>
    </message>
    <message>
        <source>置数值 :</source>
        <translation>Set value :</translation>
    </message>
    <message>
        <source>同步输出设置</source>
        <translation>Synchronous output setting</translation>
    </message>
    <message>
        <source>同步输出置数</source>
        <translation>Synchronous output set</translation>
    </message>
    <message>
        <source>第%1节电压:</source>
        <translation>Cell %1 voltage:</translation>
    </message>
    <message>
        <source>电池组温度2:</source>
        <translation>Battery pack temperature 2:</translation>
    </message>
    <message>
        <source>电池组电流:</source>
        <translation>Battery pack current:</translation>
    </message>
    <message>
        <source>电池组温度1:</source>
        <translation>Battery pack temperature 1:</translation>
    </message>
    <message>
        <source>25到54节电压</source>
        <translation>Cell 25-54 voltages</translation>
    </message>
    <message>
        <source>波特率修改:</source>
        <translation>Change baud rate:</translation>
    </message>
    <message>
        <source>量程读取</source>
        <translation>Read range</translation>
    </message>
    <message>
        <source>写入量程</source>
        <translation>Write range</translation>
    </message>
    <message>
        <source>你确定要写入吗？按ENTER确认</source>
        <translation>Write? Press ENTER to confirm</translation>
    </message>
    <message>
        <source>量程值须为10的整数倍（10～327670），请重新输入！</source>
        <translation>The range must be a multiple of 10 (10-327670), please enter it again!</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>你确定要修改波特率吗？按ENTER确认</source>
        <translation>Change the baud rate? Press ENTER to confirm</translation>
    </message>
    <message>
        <source>波特率修改</source>
        <translation>Change baud rate</translation>
    </message>
    <message>
        <source>请先选择要修改的波特率！</source>
        <translation>Please choose the baud rate to set first!</translation>
    </message>
    <message>
        <source>QV-51751 24路电池巡检仪测试窗口</source>
        <translation>QV-51751 24-channel battery monitor test window</translation>
    </message>
    <message>
        <source>读型号数据</source>
        <translation>Read model data</translation>
    </message>
    <message>
        <source>51851 54路巡检仪</source>
        <translation>51851 54-channel monitor</translation>
    </message>
    <message>
        <source>51751 24路巡检仪</source>
        <translation>51751 24-channel monitor</translation>
    </message>
    <message>
        <source>实际量程:</source>
        <translation>Actual range:</translation>
    </message>
    <message>
        <source>FFT计算滤波</source>
        <translation>FFT filter</translation>
    </message>
    <message>
        <source>FFT计算滤波设置</source>
        <translation>FFT filter setting</translation>
    </message>
    <message>
        <source>你确定要更改FFT滤波设置吗？按ENTER确认</source>
        <translation>Change the FFT filter setting? Press ENTER to confirm</translation>
    </message>
    <message>
        <source>更改FFT滤波设置</source>
        <translation>Change FFT filter setting</translation>
    </message>
    <message>
        <source>2=10Hz 高通(默认)</source>
        <translation>2=10Hz high-pass (default)</translation>
    </message>
    <message>
        <source>0=不滤波</source>
        <translation>0=no filter</translation>
    </message>
    <message>
        <source>1=5Hz 高通</source>
        <translation>1=5Hz high-pass</translation>
    </message>
    <message>
        <source>3=20Hz 高通</source>
        <translation>3=20Hz high-pass</translation>
    </message>
    <message>
        <source>4=40Hz 高通</source>
        <translation>4=40Hz high-pass</translation>
    </message>
    <message>
        <source>5=100Hz 高通</source>
        <translation>5=100Hz high-pass</translation>
    </message>
    <message>
        <source>6=200Hz 高通</source>
        <translation>6=200Hz high-pass</translation>
    </message>
    <message>
        <source>7=500Hz 高通</source>
        <translation>7=500Hz high-pass</translation>
    </message>
    <message>
        <source>8=1kHz 高通</source>
        <translation>8=1kHz high-pass</translation>
    </message>
    <message>
        <source>9=2kHz 高通</source>
        <translation>9=2kHz high-pass</translation>
    </message>
    <message>
        <source>10=5kHz 高通</source>
        <translation>10=5kHz high-pass</translation>
    </message>
    <message>
        <source>11=10kHz 高通</source>
        <translation>11=10kHz high-pass</translation>
    </message>
    <message>
        <source>12=20kHz 高通</source>
        <translation>12=20kHz high-pass</translation>
    </message>
    <message>
        <source>13=30kHz 高通</source>
        <translation>13=30kHz high-pass</translation>
    </message>
    <message>
        <source>14=15Hz~35Hz 带通</source>
        <translation>14=15Hz~35Hz band-pass</translation>
    </message>
    <message>
        <source>15=40Hz~60Hz 带通</source>
        <translation>15=40Hz~60Hz band-pass</translation>
    </message>
    <message>
        <source>16=50Hz~70Hz 带通</source>
        <translation>16=50Hz~70Hz band-pass</translation>
    </message>
    <message>
        <source>17=1650Hz~1750Hz 带通</source>
        <translation>17=1650Hz~1750Hz band-pass</translation>
    </message>
    <message>
        <source>18=1950Hz~2050Hz 带通</source>
        <translation>18=1950Hz~2050Hz band-pass</translation>
    </message>
    <message>
        <source>19=2250Hz~2350Hz 带通</source>
        <translation>19=2250Hz~2350Hz band-pass</translation>
    </message>
    <message>
        <source>20=2550Hz~2650Hz 带通</source>
        <translation>20=2550Hz~2650Hz band-pass</translation>
    </message>
    <message>
        <source>更新时间设置</source>
        <translation>Update time setting</translation>
    </message>
    <message>
        <source>更改</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>你确定要更新时间设置吗？按ENTER确认</source>
        <translation>Update the time setting? Press ENTER to confirm</translation>
    </message>
    <message>
        <source>0=正常时间</source>
        <translation>0=normal time</translation>
    </message>
    <message>
        <source>1=时间减半</source>
        <translation>1=half time</translation>
    </message>
    <message>
        <source>2=四分之一时间</source>
        <translation>2=quarter time</translation>
    </message>
    <message>
        <source>脉宽,周期单位</source>
        <translation>Pulse width, period unit</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>你确定要更新脉宽,周期单位吗？按ENTER确认</source>
        <translation>Update the pulse width and period unit? Press ENTER to confirm</translation>
    </message>
    <message>
        <source>更新脉宽,周期单位</source>
        <translation>Update pulse width, period unit</translation>
    </message>
    <message>
        <source>分辨率</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>你确定要更新频率分辨率吗？按ENTER确认</source>
        <translation>Update the frequency resolution? Press ENTER to confirm</translation>
    </message>
    <message>
        <source>更新频率分辨率</source>
        <translation>Update frequency resolution</translation>
    </message>
    <message>
        <source>滤波器</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>你确定要更新滤波器设置吗？按ENTER确认</source>
        <translation>Update the filter setting? Press ENTER to confirm</translation>
    </message>
    <message>
        <source>更新滤波器设置</source>
        <translation>Update filter setting</translation>
    </message>
    <message>
        <source>1=5Hz高通滤波</source>
        <translation>1=5Hz high-pass filter</translation>
    </message>
    <message>
        <source>2=10Hz高通滤波</source>
        <translation>2=10Hz high-pass filter</translation>
    </message>
    <message>
        <source>更新采样率设置</source>
        <translation>Update sampling rate setting</translation>
    </message>
    <message>
        <source>你确定要更新采样率吗？按ENTER确认</source>
        <translation>Update the sampling rate? Press ENTER to confirm</translation>
    </message>
    <message>
        <source>更新采样率</source>
        <translation>Update sampling rate</translation>
    </message>
    <message>
        <source>峰峰%1:</source>
        <translation>Peak-peak %1:</translation>
    </message>
    <message>
        <source>占空比%1:</source>
        <translation>Duty cycle %1:</translation>
    </message>
    <message>
        <source>周期%1:</source>
        <translation>Period %1:</translation>
    </message>
    <message>
        <source>直流%1:</source>
        <translation>DC %1:</translation>
    </message>
    <message>
        <source>交流%1:</source>
        <translation>AC %1:</translation>
    </message>
    <message>
        <source>脉宽%1:</source>
        <translation>Pulse width %1:</translation>
    </message>
    <message>
        <source>通讯</source>
        <translation>Comm</translation>
    </message>
    <message>
        <source> 空</source>
        <translation> empty</translation>
    </message>
    <message>
        <source>请在下拉列表中选择要写入的设置！</source>
        <translation>Please choose the setting to write in the drop-down list!</translation>
    </message>
    <message>
        <source>QV-15627/15629/15621 8路高频采集器产品测试－Velmora</source>
        <translation>QV-15627/15629/15621 8-channel high-frequency acquisition product test - Velmora</translation>
    </message>
    <message>
        <source>量程值:</source>
        <translation>Range value:</translation>
    </message>
    <message>
        <source>停止读数,更改设置</source>
        <translation>Stop reading, change settings</translation>
    </message>
    <message>
        <source>直流平均额定校正</source>
        <translation>DC average rated correction</translation>
    </message>
    <message>
        <source>交流零点校准</source>
        <translation>AC zero calibration</translation>
    </message>
    <message>
        <source>直流零点校准</source>
        <translation>DC zero calibration</translation>
    </message>
    <message>
        <source>单路有效值与平均值校正</source>
        <translation>Single RMS and average correction</translation>
    </message>
    <message>
        <source>阻值单位：Ω</source>
        <translation>Resistance unit: Ω</translation>
    </message>
    <message>
        <source>传感器类型</source>
        <translation>Sensor type</translation>
    </message>
    <message>
        <source>支持B/C/E/J/K/N/R/S/T传感器类型修改！</source>
        <translation>Sensor types B/C/E/J/K/N/R/S/T can be changed!</translation>
    </message>
    <message>
        <source>电阻量程值修改</source>
        <translation>Change resistance range</translation>
    </message>
    <message>
        <source>自动量程 </source>
        <translation>Auto range </translation>
    </message>
    <message>
        <source>速度值读取</source>
        <translation>Read speed</translation>
    </message>
    <message>
        <source>速度修改</source>
        <translation>Change speed</translation>
    </message>
    <message>
        <source>读取状态：</source>
        <translation>Read state:</translation>
    </message>
    <message>
        <source>读取状态</source>
        <translation>Read state</translation>
    </message>
    <message>
        <source>采样速度</source>
        <translation>Sampling speed</translation>
    </message>
    <message>
        <source>错误类型:</source>
        <translation>Error type:</translation>
    </message>
    <message>
        <source>返回数据：</source>
        <translation>Reply data:</translation>
    </message>
    <message>
        <source>冷端返回：</source>
        <translation>Cold junction reply:</translation>
    </message>
    <message>
        <source>Error! 通讯错误3 </source>
        <translation>Error! Communication error 3 </translation>
    </message>
    <message>
        <source>读取失败</source>
        <translation>Read failed</translation>
    </message>
    <message>
        <source>读取成功</source>
        <translation>Read succeeded</translation>
    </message>
    <message>
        <source> &gt;&gt;读类型:</source>
        <translation> &gt;&gt;read type:</translation>
    </message>
    <message>
        <source> &gt;&gt;读量程:</source>
        <translation> &gt;&gt;read range:</translation>
    </message>
    <message>
        <source>速度读取错误</source>
        <translation>Speed read error</translation>
    </message>
    <message>
        <source>速度读取成功</source>
        <translation>Speed read succeeded</translation>
    </message>
    <message>
        <source>速度修改成功</source>
        <translation>Speed changed</translation>
    </message>
    <message>
        <source> 速度修改出错</source>
        <translation> Speed change error</translation>
    </message>
    <message>
        <source>Error! 通讯错误1 </source>
        <translation>Error! Communication error 1 </translation>
    </message>
    <message>
        <source>8路/16路电阻值采集模块产品测试窗口</source>
        <translation>8/16-channel resistance acquisition module product test window</translation>
    </message>
    <message>
        <source>电阻量程规格读出</source>
        <translation>Read resistance range type</translation>
    </message>
    <message>
        <source>电阻量程设置</source>
        <translation>Set resistance range</translation>
    </message>
    <message>
        <source>超量程或断线</source>
        <translation>Over range or open circuit</translation>
    </message>
    <message>
        <source> &gt;&gt;读电阻:</source>
        <translation> &gt;&gt;read resistance:</translation>
    </message>
    <message>
        <source>%1路阻值:</source>
        <translation>Ch %1 resistance:</translation>
    </message>
    <message>
        <source>1档1.3s/1.4s</source>
        <translation>Speed 1 1.3s/1.4s</translation>
    </message>
    <message>
        <source>2档0.6s/0.9s</source>
        <translation>Speed 2 0.6s/0.9s</translation>
    </message>
    <message>
        <source>3档0.35s/0.6s</source>
        <translation>Speed 3 0.35s/0.6s</translation>
    </message>
    <message>
        <source>4档0.2s/0.4s</source>
        <translation>Speed 4 0.2s/0.4s</translation>
    </message>
    <message>
        <source>电阻</source>
        <translation>Resistance</translation>
    </message>
    <message>
        <source>通道关闭</source>
        <translation>Channel off</translation>
    </message>
    <message>
        <source>新 8路/16路电阻值采集模块产品测试窗口</source>
        <translation>New 8/16-channel resistance acquisition module product test window</translation>
    </message>
    <message>
        <source>清零</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>断线</source>
        <translation>Open circuit</translation>
    </message>
    <message>
        <source>%1路补偿:</source>
        <translation>Ch %1 compensation:</translation>
    </message>
    <message>
        <source>%1路配置:</source>
        <translation>Ch %1 configuration:</translation>
    </message>
    <message>
        <source>阻值单位：Ω；补偿单位：0.001Ω</source>
        <translation>Resistance unit: Ω; compensation unit: 0.001Ω</translation>
    </message>
    <message>
        <source>共点设置</source>
        <translation>Common point</translation>
    </message>
    <message>
        <source>共点关</source>
        <translation>Common point off</translation>
    </message>
    <message>
        <source>共点开</source>
        <translation>Common point on</translation>
    </message>
    <message>
        <source>自动分段设置</source>
        <translation>Automatic segmentation</translation>
    </message>
    <message>
        <source>分段开</source>
        <translation>Segments on</translation>
    </message>
    <message>
        <source>分段关</source>
        <translation>Segments off</translation>
    </message>
    <message>
        <source>分段设置</source>
        <translation>Set segments</translation>
    </message>
    <message>
        <source>读取自动分段结果</source>
        <translation>Read automatic segmentation</translation>
    </message>
    <message>
        <source>共点读取成功</source>
        <translation>Common point read</translation>
    </message>
    <message>
        <source>共点读取错误</source>
        <translation>Common point read error</translation>
    </message>
    <message>
        <source>分段读取成功</source>
        <translation>Segments read</translation>
    </message>
    <message>
        <source>分段读取错误</source>
        <translation>Segments read error</translation>
    </message>
    <message>
        <source>已选路数</source>
        <translation>Selected channels</translation>
    </message>
    <message>
        <source>型号或量程</source>
        <translation>Model or range</translation>
    </message>
    <message>
        <source>通道关闭 </source>
        <translation>Channel off </translation>
    </message>
    <message>
        <source>需先从下方选择路数</source>
        <translation>Choose the channels below first</translation>
    </message>
    <message>
        <source>线阻补偿操作部分</source>
        <translation>Line resistance compensation</translation>
    </message>
    <message>
        <source>路数:</source>
        <translation>Channels:</translation>
    </message>
    <message>
        <source>补偿值:</source>
        <translation>Compensation:</translation>
    </message>
    <message>
        <source>解锁</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>加锁</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>写入状态：</source>
        <translation>Write state:</translation>
    </message>
    <message>
        <source>写入前先解锁，选择路数后再写入，写入后请加锁</source>
        <translation>Unlock before writing, choose the channels, then write; lock after writing</translation>
    </message>
    <message>
        <source>1档低速</source>
        <translation>Speed 1 low</translation>
    </message>
    <message>
        <source>2档中低速</source>
        <translation>Speed 2 medium-low</translation>
    </message>
    <message>
        <source>3档中快速</source>
        <translation>Speed 3 medium-fast</translation>
    </message>
    <message>
        <source>4档快速</source>
        <translation>Speed 4 fast</translation>
    </message>
    <message>
        <source>请先选择型号或量程！</source>
        <translation>Please choose a model or range first!</translation>
    </message>
    <message>
        <source>解锁成功</source>
        <translation>Unlocked</translation>
    </message>
    <message>
        <source>解锁错误</source>
        <translation>Unlock error</translation>
    </message>
    <message>
        <source>加锁成功</source>
        <translation>Locked</translation>
    </message>
    <message>
        <source>加锁错误</source>
        <translation>Lock error</translation>
    </message>
    <message>
        <source>线性校准</source>
        <translation>Linear calibration</translation>
    </message>
    <message>
        <source>线性校准超出范围，按ENTER确认</source>
        <translation>Linear calibration out of range, press ENTER to confirm</translation>
    </message>
    <message>
        <source>路数应为1到8！</source>
        <translation>The channel count must be 1 to 8!</translation>
    </message>
    <message>
        <source>补偿写入成功</source>
        <translation>Compensation written</translation>
    </message>
    <message>
        <source>补偿写入错误</source>
        <translation>Compensation write error</translation>
    </message>
    <message>
        <source>共点修改成功</source>
        <translation>Common point changed</translation>
    </message>
    <message>
        <source> 共点修改出错</source>
        <translation> Common point change error</translation>
    </message>
    <message>
        <source>分段修改成功</source>
        <translation>Segments changed</translation>
    </message>
    <message>
        <source> 分段修改出错</source>
        <translation> Segment change error</translation>
    </message>
    <message>
        <source>故障</source>
        <translation>Fault</translation>
    </message>
    <message>
        <source> &gt;&gt;读温度:</source>
        <translation> &gt;&gt;read temperature:</translation>
    </message>
    <message>
        <source>%1路温度:</source>
        <translation>Ch %1 temperature:</translation>
    </message>
    <message>
        <source>冷端温度:</source>
        <translation>Cold junction temperature:</translation>
    </message>
    <message>
        <source>8路/16路热电偶温度采集模块产品测试窗口</source>
        <translation>8/16-channel thermocouple temperature acquisition module product test window</translation>
    </message>
    <message>
        <source>传感器类型读取</source>
        <translation>Read sensor type</translation>
    </message>
    <message>
        <source>传感器规格设置</source>
        <translation>Set sensor type</translation>
    </message>
    <message>
        <source>输出规格读出</source>
        <translation>Read output type</translation>
    </message>
    <message>
        <source>8路/16路热电阻温度采集模块产品测试窗口</source>
        <translation>8/16-channel RTD temperature acquisition module product test window</translation>
    </message>
    <message>
        <source>3、测试窗口打开后即按周期读数：选择“开始读数,停止调试”刷新测量值，“通讯错误”计数显示通讯是否正常。</source>
        <translation>3. Read: the test window polls the module periodically. Choose &quot;Start reading, stop debugging&quot; to refresh the measured values; the &quot;Comm errors&quot; count shows whether communication is sound.</translation>
    </message>
    <message>
        <source>4、校准：选择“停止读数,开始调试”，按产品标签在量程框中输入实际量程，接入标准信号后点击零点调试、额定值校正等命令；额定值校准和部分设置命令先询问，确认后才发送；其余命令点击即发送。</source>
        <translation>4. Calibrate: choose &quot;Stop reading, start debugging&quot;, enter the actual ranges from the product label in the range boxes, apply the reference signal, then click Zero adjust, Rated calibration and the other commands; rated-value calibrations and some settings ask first and are sent only after you confirm; the other commands are sent on the click.</translation>
    </message>
    <message>
        <source>5、参数设置：选中模块后点击“参数设置”可修改型号、量程、响应时间等参数；“配置通讯”修改模块地址、波特率和校验方式，修改后请重新搜索。</source>
        <translation>5. Options: with a module selected, click Options to change its model, ranges, response time and other parameters; Configure changes the module&apos;s address, baud rate and parity. Search again after changing them.</translation>
    </message>
    <message>
        <source>6、“串口通讯设置”选择串口和通讯参数（输入 sim 使用内置模拟总线）；“语言/Language”菜单切换中文或英文界面。</source>
        <translation>6. &quot;Serial port settings&quot; chooses the port and its parameters (enter sim for the built-in simulated bus); the Language menu switches the interface between Chinese and English.</translation>
    </message>
    <message>
        <source>测试窗口已关闭</source>
        <translation>The test window was closed</translation>
    </message>
    <message>
        <source>测试记录数据库 %1 没有应答</source>
        <translation>The test records database %1 does not answer</translation>
    </message>
    <message>
        <source>地址%1的模块没有一次轮询成功</source>
        <translation>The module at address %1 never answered a poll</translation>
    </message>
    <message>
        <source>不打开窗口运行模块的测试窗口并按下一个按钮：先执行 N 次轮询，按操作员的方式选择模式、设置输入，再按下按钮，等到命令（及其留给下一次轮询的步骤）完成。每个提示框输出一行 {&quot;message&quot;:…}，命令发出的每次收发输出一行 {&quot;exchange&quot;:…}，最后一行与 dump 相同。退出码：0 已按下并完成，1 模块无应答或没有测试窗口，2 参数或串口错误，3 控件不存在、不是按钮或在此模式下不可用。</source>
        <translation>Run a module&apos;s test window without a window and press one of its buttons: poll N times first, choose the mode and set the inputs as the operator does, then press the button and wait until the command (and any step it left for the next poll) has finished. Every message box gives one {&quot;message&quot;:…} line, every exchange the command sent one {&quot;exchange&quot;:…} line, and the last line is the one dump prints. Exit status: 0 pressed and finished, 1 no answer from the module or no test window, 2 bad arguments or a port error, 3 the control is missing, is not a button or is disabled in this mode.</translation>
    </message>
    <message>
        <source>按下之前的轮询次数（默认 1）。</source>
        <translation>Polls before the press (default 1).</translation>
    </message>
    <message>
        <source>先选择的模式：reading（读数）或 debug（调试）。</source>
        <translation>The mode chosen first: reading or debug.</translation>
    </message>
    <message>
        <source>设置一个输入控件（可多次给出）：输入框填入 TEXT（空则清空），选择框选 TEXT 项，选项或复选框 1 选中、0 不选。</source>
        <translation>Set an input control (may be given more than once): a box takes TEXT (empty clears it), a list chooses the entry TEXT, an option or check box is selected with 1 and cleared with 0.</translation>
    </message>
    <message>
        <source>按下的按钮（控件名，如 dump 所列）。</source>
        <translation>The button to press (its control name, as dump lists it).</translation>
    </message>
    <message>
        <source>对每个询问回答“是”（不给出时回答“否”）。</source>
        <translation>Answer every question Yes (without it: No).</translation>
    </message>
    <message>
        <source>输入框的回答，按出现的顺序（可多次给出）。</source>
        <translation>An answer for an input box, in the order they come (may be given more than once).</translation>
    </message>
    <message>
        <source>用法：qvbench press --port PORT --address A [--model M [--voltage V] [--current I]] [--extended] [--ticks N] [--mode reading|debug] [--set NAME=TEXT]... --press NAME [--yes]</source>
        <translation>Usage: qvbench press --port PORT --address A [--model M [--voltage V] [--current I]] [--extended] [--ticks N] [--mode reading|debug] [--set NAME=TEXT]... --press NAME [--yes]</translation>
    </message>
    <message>
        <source>--mode 应为 reading 或 debug：%1</source>
        <translation>--mode must be reading or debug: %1</translation>
    </message>
    <message>
        <source>--set 应为 NAME=TEXT：%1</source>
        <translation>--set must be NAME=TEXT: %1</translation>
    </message>
    <message>
        <source>--press 不能为空</source>
        <translation>--press must not be empty</translation>
    </message>
    <message>
        <source>请求应为一个 JSON 对象：%1</source>
        <translation>A request must be one JSON object: %1</translation>
    </message>
    <message>
        <source>请求缺少 &quot;op&quot;</source>
        <translation>The request has no &quot;op&quot;</translation>
    </message>
    <message>
        <source>未知的请求：%1</source>
        <translation>Unknown request: %1</translation>
    </message>
    <message>
        <source>没有打开的测试窗口，请先发送 open 请求</source>
        <translation>No test window is open: send an open request first</translation>
    </message>
    <message>
        <source>&quot;mode&quot; 应为 &quot;reading&quot; 或 &quot;debug&quot;</source>
        <translation>&quot;mode&quot; must be &quot;reading&quot; or &quot;debug&quot;</translation>
    </message>
    <message>
        <source>set 请求应有 &quot;name&quot; 和 &quot;text&quot;（字符串）</source>
        <translation>A set request needs &quot;name&quot; and &quot;text&quot; (strings)</translation>
    </message>
    <message>
        <source>&quot;count&quot; 应为 1 到 100000 的整数</source>
        <translation>&quot;count&quot; must be a whole number from 1 to 100000</translation>
    </message>
    <message>
        <source>&quot;model&quot; 应为 1 到 6 个字符</source>
        <translation>&quot;model&quot; must be 1 to 6 characters</translation>
    </message>
    <message>
        <source>&quot;voltage&quot; 和 &quot;current&quot; 只与 &quot;model&quot; 同用</source>
        <translation>&quot;voltage&quot; and &quot;current&quot; go only with &quot;model&quot;</translation>
    </message>
    <message>
        <source>&quot;voltage&quot; 和 &quot;current&quot; 应为 0 到 65535 的整数</source>
        <translation>&quot;voltage&quot; and &quot;current&quot; must be whole numbers from 0 to 65535</translation>
    </message>
    <message>
        <source>&quot;extended&quot; 和 &quot;battery&quot; 不能同时使用</source>
        <translation>&quot;extended&quot; and &quot;battery&quot; cannot be used together</translation>
    </message>
    <message>
        <source>record 请求应有 &quot;on&quot;：true 或 false</source>
        <translation>A record request needs &quot;on&quot;: true or false</translation>
    </message>
    <message>
        <source>没有正在进行的记录</source>
        <translation>Nothing is being recorded</translation>
    </message>
    <message>
        <source>已在记录中</source>
        <translation>Already recording</translation>
    </message>
    <message>
        <source>&quot;db&quot; 不能为空</source>
        <translation>&quot;db&quot; must not be empty</translation>
    </message>
    <message>
        <source>不打开窗口的测试会话：从标准输入逐行读取 JSON 请求，每个请求在标准输出回答一行 JSON，其间输出提示框和收发的行。请求：open、mode、set、press、read、dump、tick、record、close、quit。输入结束或 quit 后退出，退出码 0；参数错误为 2。</source>
        <translation>A test session without a window: reads JSON requests from standard input, one a line, and answers each with one JSON line on standard output, with the lines of message boxes and exchanges between. Requests: open, mode, set, press, read, dump, tick, record, close, quit. Ends at the end of the input or after quit with exit status 0; bad arguments give 2.</translation>
    </message>
    <message>
        <source>用法：qvbench serve --port PORT [--settings 9600,n,8,1]</source>
        <translation>Usage: qvbench serve --port PORT [--settings 9600,n,8,1]</translation>
    </message>
    <message>
        <source>“%1”最多可输入 %2 个字符</source>
        <translation>&quot;%1&quot; takes at most %2 characters</translation>
    </message>
    <message>
        <source>“%1”中没有“%2”这一项</source>
        <translation>&quot;%1&quot; has no entry &quot;%2&quot;</translation>
    </message>
    <message>
        <source>“%1”应设为 1（选中）或 0（不选）</source>
        <translation>&quot;%1&quot; must be set to 1 (selected) or 0 (cleared)</translation>
    </message>
    <message>
        <source>选项“%1”只能通过选中同组的另一个选项取消</source>
        <translation>The option &quot;%1&quot; is cleared only by selecting another option of its group</translation>
    </message>
    <message>
        <source>测试窗口中没有控件“%1”</source>
        <translation>The test window has no control &quot;%1&quot;</translation>
    </message>
    <message>
        <source>控件“%1”不是输入框、选择框、选项或复选框</source>
        <translation>The control &quot;%1&quot; is not a box, a list, an option or a check box</translation>
    </message>
    <message>
        <source>测试窗口%1没有%2模式选项</source>
        <translation>The test window %1 has no %2 mode option</translation>
    </message>
    <message>
        <source>调试</source>
        <translation>debug</translation>
    </message>
    <message>
        <source>选项“%1”当前不可用</source>
        <translation>The option &quot;%1&quot; is disabled now</translation>
    </message>
    <message>
        <source>控件“%1”当前不可用</source>
        <translation>The control &quot;%1&quot; is disabled now</translation>
    </message>
    <message>
        <source>控件“%1”不是按钮</source>
        <translation>The control &quot;%1&quot; is not a button</translation>
    </message>
    <message>
        <source>按钮“%1”当前不可用</source>
        <translation>The button &quot;%1&quot; is disabled now</translation>
    </message>
    <message>
        <source>不打开窗口运行模块的测试窗口并记录：执行 N 次轮询，每次成功轮询的数值记入测试记录数据库，最后输出一行 JSON（会话编号、已保存的条数）。退出码：0 成功且全部保存，1 模块无应答或没有测试窗口，2 参数或串口错误，3 数据库错误或没有全部保存。</source>
        <translation>Run a module&apos;s test window without showing it and record: poll N times, write every good poll&apos;s values to the test records database, then print one JSON line (session number, rows saved). Exit status: 0 success with every row saved, 1 no reply from the module or no test window, 2 argument or serial port error, 3 database error or not every row saved.</translation>
    </message>
    <message>
        <source>轮询次数。</source>
        <translation>Number of polls.</translation>
    </message>
    <message>
        <source>测试记录数据库：SQLite 文件路径，或 postgresql://用户@主机:端口/数据库名（默认取设置 records/database，未设置时为用户数据文件夹中的 records.sqlite）。</source>
        <translation>Test records database: an SQLite file path, or postgresql://user@host:port/dbname (default: the setting records/database, or records.sqlite in the user&apos;s data folder when it is not set).</translation>
    </message>
    <message>
        <source>用法：qvbench record --port PORT --address A --ticks N [--db FILE|postgresql://…] [--model M [--voltage V] [--current I]] [--extended|--battery]</source>
        <translation>Usage: qvbench record --port PORT --address A --ticks N [--db FILE|postgresql://…] [--model M [--voltage V] [--current I]] [--extended|--battery]</translation>
    </message>
    <message>
        <source>--ticks 应为 1 到 1000000 的整数</source>
        <translation>--ticks must be an integer from 1 to 1000000</translation>
    </message>
    <message>
        <source>--db 不能为空</source>
        <translation>--db must not be empty</translation>
    </message>
    <message>
        <source>快速搜索：连续询问各地址，每个地址只等待应答在当前波特率下的传输时间加余量。</source>
        <translation>Fast scan: ask the addresses back to back, waiting at each only for the reply&apos;s transmission time at the current baud rate plus a margin.</translation>
    </message>
    <message>
        <source>快速搜索时无应答的地址重试次数（默认 0，最多 %1）。</source>
        <translation>Fast scan: retries for an address that does not answer (default 0, at most %1).</translation>
    </message>
    <message>
        <source>快速搜索时传输时间之外的等待余量，毫秒（默认 %1）。</source>
        <translation>Fast scan: extra wait beyond the transmission time, in milliseconds (default %1).</translation>
    </message>
    <message>
        <source>用法：qvbench scan --port PORT [--from A] [--to B] [--extended] [--battery] [--settings 9600,n,8,1] [--fast [--retries N] [--margin MS]]</source>
        <translation>Usage: qvbench scan --port PORT [--from A] [--to B] [--extended] [--battery] [--settings 9600,n,8,1] [--fast [--retries N] [--margin MS]]</translation>
    </message>
    <message>
        <source>--retries 和 --margin 只用于 --fast</source>
        <translation>--retries and --margin apply only with --fast</translation>
    </message>
    <message>
        <source>重试次数应为 0～%1：%2</source>
        <translation>Retries must be 0 to %1: %2</translation>
    </message>
    <message>
        <source>余量应为 0～%1 毫秒：%2</source>
        <translation>The margin must be 0 to %1 ms: %2</translation>
    </message>
    <message>
        <source>测试记录(&amp;R)…</source>
        <translation>Test &amp;records…</translation>
    </message>
    <message>
        <source>无法打开串口 %1：没有访问权限。该设备属于用户组 %2，</source>
        <translation>Cannot open serial port %1: permission denied. The device belongs to the group %2; </translation>
    </message>
    <message>
        <source>普通用户不应加入此组。请让管理员为该设备设置访问权限（例如添加 udev 规则）。</source>
        <translation>ordinary users should not join this group. Ask an administrator to grant access to the device (for example with a udev rule).</translation>
    </message>
    <message>
        <source>当前用户在此组中</source>
        <translation>the current user is in this group</translation>
    </message>
    <message>
        <source>当前用户不在此组中</source>
        <translation>the current user is not in this group</translation>
    </message>
    <message>
        <source>，但此组对该设备没有读写权限。请让管理员为该设备设置访问权限（例如添加 udev 规则）。</source>
        <translation>, but this group may not read and write the device. Ask an administrator to grant access to the device (for example with a udev rule).</translation>
    </message>
    <message>
        <source>当前用户在此组中，但系统仍拒绝访问。请检查该设备的访问控制设置或联系管理员。</source>
        <translation>the current user is in this group, but the system still refuses access. Check the access control settings of the device or contact an administrator.</translation>
    </message>
    <message>
        <source>当前用户已加入此组，但本次登录尚未生效。请注销并重新登录（或重启计算机）后再试。</source>
        <translation>the current user has been added to this group, but not in this login session yet. Log out and log in again (or restart the computer), then try again.</translation>
    </message>
    <message>
        <source>当前用户不在此组中。请执行 sudo usermod -aG %1 %2，然后重新登录。</source>
        <translation>the current user is not in this group. Run sudo usermod -aG %1 %2, then log in again.</translation>
    </message>
    <message>
        <source>快速搜索</source>
        <translation>Fast scan</translation>
    </message>
    <message>
        <source>逐个地址连续询问，每个地址只等待应答在当前波特率下的传输时间加余量，不再每个地址等待0.3秒。线路干扰大时可设重试次数。</source>
        <translation>Ask the addresses back to back, waiting at each only for the reply&apos;s transmission time at the current baud rate plus a margin, instead of 0.3 s per address. Set retries on a noisy line.</translation>
    </message>
    <message>
        <source>传输时间之外再等待的时间，供模块处理和转换器转发</source>
        <translation>Extra wait beyond the transmission time, for the module to process and the converter to forward</translation>
    </message>
    <message>
        <source> 次</source>
        <translation> times</translation>
    </message>
    <message>
        <source>余量</source>
        <translation>Margin</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retries</translation>
    </message>
    <message>
        <source>每个地址最多等待 %1 ms</source>
        <translation>At most %1 ms per address</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>功能</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>请求</source>
        <translation>Request</translation>
    </message>
    <message>
        <source>应答</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Outcome</translation>
    </message>
    <message>
        <source>应答时间</source>
        <translation>Reply time</translation>
    </message>
    <message>
        <source>通讯监视(&amp;M)</source>
        <translation>Traffic &amp;monitor</translation>
    </message>
    <message>
        <source>查看总线上的每一次通讯：请求、应答、结果和应答时间</source>
        <translation>Every exchange on the bus: request, reply, outcome and reply time</translation>
    </message>
    <message>
        <source>通讯监视</source>
        <translation>Traffic monitor</translation>
    </message>
    <message>
        <source>查看这个模块的每一次通讯</source>
        <translation>Every exchange with this module</translation>
    </message>
    <message>
        <source>通讯监视-%1.txt</source>
        <translation>traffic-%1.txt</translation>
    </message>
    <message>
        <source>保存通讯记录</source>
        <translation>Save traffic</translation>
    </message>
    <message>
        <source>文本文件 (*.txt);;所有文件 (*)</source>
        <translation>Text files (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>只显示这个地址的通讯</source>
        <translation>Show only the traffic of this address</translation>
    </message>
    <message>
        <source>全部失败</source>
        <translation>All failures</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>暂停时列表保持不动，新的通讯只计数不记录</source>
        <translation>While paused the list stands still; new exchanges are only counted</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>复制选中的行 (Ctrl+C)</source>
        <translation>Copy the selected rows (Ctrl+C)</translation>
    </message>
    <message>
        <source>保存...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>把显示的行保存为文本文件</source>
        <translation>Save the rows shown as a text file</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>共 %1 条，显示 %2 条</source>
        <translation>%1 exchanges, %2 shown</translation>
    </message>
    <message>
        <source>；已暂停，略过 %1 条</source>
        <translation>; paused, %1 skipped</translation>
    </message>
    <message>
        <source>通讯记录没有保存到 %1：%2</source>
        <translation>The traffic was not saved to %1: %2</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed</translation>
    </message>
    <message>
        <source>非法功能</source>
        <translation>illegal function</translation>
    </message>
    <message>
        <source>非法数据地址</source>
        <translation>illegal data address</translation>
    </message>
    <message>
        <source>非法数据值</source>
        <translation>illegal data value</translation>
    </message>
    <message>
        <source>从站设备故障</source>
        <translation>server device failure</translation>
    </message>
    <message>
        <source>从站设备忙</source>
        <translation>server device busy</translation>
    </message>
    <message>
        <source>存储奇偶性差错</source>
        <translation>memory parity error</translation>
    </message>
    <message>
        <source>不可用网关路径</source>
        <translation>gateway path unavailable</translation>
    </message>
    <message>
        <source>网关目标设备响应失败</source>
        <translation>gateway target device failed to respond</translation>
    </message>
    <message>
        <source>超时无应答</source>
        <translation>No reply (timeout)</translation>
    </message>
    <message>
        <source>应答过短</source>
        <translation>Reply too short</translation>
    </message>
    <message>
        <source>应答过长</source>
        <translation>Reply too long</translation>
    </message>
    <message>
        <source>CRC错误</source>
        <translation>Bad CRC</translation>
    </message>
    <message>
        <source>地址不符</source>
        <translation>Wrong address</translation>
    </message>
    <message>
        <source>功能码不符</source>
        <translation>Wrong function</translation>
    </message>
    <message>
        <source>字节数不符</source>
        <translation>Wrong byte count</translation>
    </message>
    <message>
        <source>异常应答</source>
        <translation>Exception reply</translation>
    </message>
    <message>
        <source>广播</source>
        <translation>Broadcast</translation>
    </message>
    <message>
        <source>异常 %1</source>
        <translation>Exception %1</translation>
    </message>
    <message>
        <source>异常 %1 %2</source>
        <translation>Exception %1 %2</translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>数据库地址无法识别</source>
        <translation>The database address is not recognised</translation>
    </message>
    <message>
        <source>数据库地址缺少数据库名（postgresql://用户@主机:端口/数据库名）</source>
        <translation>The database address has no database name (postgresql://user@host:port/dbname)</translation>
    </message>
    <message>
        <source>数据库地址中的选项 %1 不受支持</source>
        <translation>The option %1 in the database address is not supported</translation>
    </message>
    <message>
        <source>Qt SQL 驱动 %1 未安装</source>
        <translation>The Qt SQL driver %1 is not installed</translation>
    </message>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>记录</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>把成功轮询的数值、发送的命令及应答、自动检验的结论记入测试记录</source>
        <translation>Record every good poll&apos;s values, every command sent with its reply and every automatic check verdict</translation>
    </message>
    <message>
        <source>测试记录</source>
        <translation>Test records</translation>
    </message>
    <message>
        <source>测试记录的数据库设置有误：%1</source>
        <translation>The test records database setting is wrong: %1</translation>
    </message>
    <message>
        <source>正在记录到 %1</source>
        <translation>Recording to %1</translation>
    </message>
    <message>
        <source>正在记录到 %1（会话 %2）</source>
        <translation>Recording to %1 (session %2)</translation>
    </message>
    <message>
        <source>数据库长时间没有完成写入</source>
        <translation>The database has not finished writing for a long time</translation>
    </message>
    <message>
        <source>测试记录已停止：无法写入数据库 %1（%2）。此前写入的 %3 条记录已保存。</source>
        <translation>Recording stopped: cannot write to the database %1 (%2). The %3 records written before are kept.</translation>
    </message>
    <message>
        <source>会话</source>
        <translation>Session</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Started</translation>
    </message>
    <message>
        <source>窗口</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>测试台</source>
        <translation>Bench</translation>
    </message>
    <message>
        <source>条数</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>导出CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>数据库：%1</source>
        <translation>Database: %1</translation>
    </message>
    <message>
        <source>数据库：%1（无法打开）</source>
        <translation>Database: %1 (cannot be opened)</translation>
    </message>
    <message>
        <source>无法打开测试记录数据库：%1</source>
        <translation>Cannot open the test records database: %1</translation>
    </message>
    <message>
        <source>无法读取测试记录：%1</source>
        <translation>Cannot read the test records: %1</translation>
    </message>
    <message>
        <source>导出失败：%1（%2）</source>
        <translation>Export failed: %1 (%2)</translation>
    </message>
    <message>
        <source>测试记录-%1.csv</source>
        <translation>test-records-%1.csv</translation>
    </message>
    <message>
        <source>导出测试记录</source>
        <translation>Export test records</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>加入趋势图</source>
        <translation>Add to trend chart</translation>
    </message>
    <message>
        <source>趋势图 - %1</source>
        <translation>Trend chart - %1</translation>
    </message>
    <message>
        <source>1 分钟</source>
        <translation>1 min</translation>
    </message>
    <message>
        <source>10 分钟</source>
        <translation>10 min</translation>
    </message>
    <message>
        <source>1 小时</source>
        <translation>1 h</translation>
    </message>
    <message>
        <source>保存图片...</source>
        <translation>Save picture...</translation>
    </message>
    <message>
        <source>保存数据...</source>
        <translation>Save data...</translation>
    </message>
    <message>
        <source>在测试窗口的数值框上单击右键，选“加入趋势图”可添加曲线。</source>
        <translation>Right-click a value box of the test window and choose &quot;Add to trend chart&quot; to add a line.</translation>
    </message>
    <message>
        <source>时间范围：</source>
        <translation>Time window:</translation>
    </message>
    <message>
        <source>数值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>数值（多种单位：%1%2）</source>
        <translation>Value (several units: %1%2)</translation>
    </message>
    <message>
        <source>、无单位</source>
        <translation>, no unit</translation>
    </message>
    <message>
        <source>图片编码失败</source>
        <translation>The picture could not be encoded</translation>
    </message>
    <message>
        <source>无法保存文件 %1：%2</source>
        <translation>Cannot save the file %1: %2</translation>
    </message>
    <message>
        <source>趋势图-%1.png</source>
        <translation>trend-%1.png</translation>
    </message>
    <message>
        <source>保存趋势图图片</source>
        <translation>Save trend chart picture</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>趋势图-%1.csv</source>
        <translation>trend-%1.csv</translation>
    </message>
    <message>
        <source>保存趋势图数据</source>
        <translation>Save trend chart data</translation>
    </message>
    <message>
        <source>用法：qvbench [--port PORT] [--lang zh|en]
        打开工具窗口。PORT 为：
          设备路径（/dev/ttyUSB0、/dev/serial/by-id/…）或 ComN（Com3）
          tcp://主机:端口（串口服务器，透明传输 RTU 帧）
          mbtcp://主机[:端口]（Modbus TCP 网关，端口默认为 502）
          sim（内置模拟总线，默认）
        --lang：界面语言，zh 或 en（默认为上次的选择或系统语言）
      qvbench --version
        显示版本
      qvbench scan --port PORT [--from A] [--to B] [--extended] [--battery] [--settings 9600,n,8,1] [--fast]
        不打开窗口扫描地址范围，每找到一个模块输出一行 JSON
      qvbench dump --port PORT --address A [--model M] [--ticks N]
        不打开窗口运行模块的测试窗口，以 JSON 输出各控件的状态
      qvbench record --port PORT --address A --ticks N [--db FILE|postgresql://…]
        不打开窗口轮询模块 N 次，记入测试记录数据库（SQLite 文件或 PostgreSQL）
      qvbench report [--db FILE|postgresql://…] --session N --out FILE.pdf
        把测试记录中的一次会话写成 PDF 测试报告
      qvbench press --port PORT --address A [--mode reading|debug] [--set NAME=TEXT]... --press NAME [--yes]
        不打开窗口按下测试窗口的一个按钮，以 JSON 行输出提示框、收发和各控件的状态
      qvbench serve --port PORT
        不打开窗口的测试会话：从标准输入读取 JSON 请求，每个请求回答一行 JSON
      qvbench scan --help，qvbench dump --help，qvbench record --help，qvbench report --help
        子命令的全部选项
</source>
        <translation>Usage: qvbench [--port PORT] [--lang zh|en]
        Open the tool window. PORT is:
          a device path (/dev/ttyUSB0, /dev/serial/by-id/…) or ComN (Com3)
          tcp://HOST:PORT (serial device server, RTU frames passed through)
          mbtcp://HOST[:PORT] (Modbus TCP gateway, port 502 unless given)
          sim (built-in simulated bus, default)
        --lang: language of the user interface, zh or en (default: the last choice or the system&apos;s language)
      qvbench --version
        Show the version
      qvbench scan --port PORT [--from A] [--to B] [--extended] [--battery] [--settings 9600,n,8,1] [--fast]
        Scan an address range without a window, one JSON line per module found
      qvbench dump --port PORT --address A [--model M] [--ticks N]
        Run a module&apos;s test window without a window, print the controls&apos; states as JSON
      qvbench record --port PORT --address A --ticks N [--db FILE|postgresql://…]
        Poll a module N times without a window, recording into the test records database (SQLite file or PostgreSQL)
      qvbench report [--db FILE|postgresql://…] --session N --out FILE.pdf
        Write one session of the test records as a PDF test report
      qvbench press --port PORT --address A [--mode reading|debug] [--set NAME=TEXT]... --press NAME [--yes]
        Press one button of a module&apos;s test window without a window; message boxes, exchanges and the controls&apos; states as JSON lines
      qvbench serve --port PORT
        A test session without a window: JSON requests on standard input, one JSON line answering each
      qvbench scan --help, qvbench dump --help, qvbench record --help, qvbench report --help
        All options of a subcommand
</translation>
    </message>
    <message>
        <source>%1 秒内没有完成写入</source>
        <translation>no write finished within %1 s</translation>
    </message>
    <message>
        <source>%1 秒内没有打开</source>
        <translation>not opened within %1 s</translation>
    </message>
    <message>
        <source>--extended 和 --battery 不能同时使用</source>
        <translation>--extended and --battery cannot be used together</translation>
    </message>
    <message>
        <source>--lang 应为 zh 或 en：%1</source>
        <translation>--lang must be zh or en: %1</translation>
    </message>
    <message>
        <source>--voltage 和 --current 只与 --model 同用</source>
        <translation>--voltage and --current are only used with --model</translation>
    </message>
    <message>
        <source>SQLite 内存数据库 :memory: 不保存任何记录，请给出文件路径</source>
        <translation>SQLite&apos;s in-memory database :memory: keeps no records; give a file path</translation>
    </message>
    <message>
        <source>SQLite 文件地址不能带选项：%1</source>
        <translation>An SQLite file address cannot carry options: %1</translation>
    </message>
    <message>
        <source>SQLite 文件须在本机：%1</source>
        <translation>The SQLite file must be on this machine: %1</translation>
    </message>
    <message>
        <source>数据库中已有的表 %1 不是测试记录的表（缺少列 %2）</source>
        <translation>The table %1 already in the database is not a test records table (columns missing: %2)</translation>
    </message>
    <message>
        <source>数据库地址 %1 是一个文件夹，请给出文件路径</source>
        <translation>The database address %1 is a folder; give a file path</translation>
    </message>
    <message>
        <source>数据库地址不能带“#”部分</source>
        <translation>The database address cannot have a “#” part</translation>
    </message>
    <message>
        <source>数据库地址中的 host 应为一个主机名或套接字文件夹：%1</source>
        <translation>host in the database address must be one host name or socket folder: %1</translation>
    </message>
    <message>
        <source>数据库地址中的选项 %1 含有分号或控制字符，无法传给数据库</source>
        <translation>The option %1 in the database address holds a semicolon or a control character and cannot be passed to the database</translation>
    </message>
    <message>
        <source>数据库地址中的选项 %1 应为 %2 到 %3 的整数：%4</source>
        <translation>The option %1 in the database address must be a whole number from %2 to %3: %4</translation>
    </message>
    <message>
        <source>数据库地址中的选项 %1 给出了两次</source>
        <translation>The option %1 is given twice in the database address</translation>
    </message>
    <message>
        <source>数据库地址中的选项 sslmode 无法识别：%1</source>
        <translation>The option sslmode in the database address is not recognised: %1</translation>
    </message>
    <message>
        <source>数据库地址含有控制字符</source>
        <translation>The database address holds a control character</translation>
    </message>
    <message>
        <source>数据库地址没有给出文件</source>
        <translation>The database address names no file</translation>
    </message>
    <message>
        <source>数据库文件名不能以冒号开头：%1</source>
        <translation>A database file name cannot start with a colon: %1</translation>
    </message>
    <message>
        <source>数据库文件名含有控制字符</source>
        <translation>The database file name holds a control character</translation>
    </message>
    <message>
        <source>测试记录已停止：无法写入数据库 %1（%2）。此前写入的 %3 条记录已保存，其后的 %4 条未能保存。</source>
        <translation>Recording stopped: cannot write to the database %1 (%2). The %3 records written before are kept; the %4 after them could not be saved.</translation>
    </message>
    <message>
        <source>测试记录数据库 %1 只保存了 %2 条记录中的 %3 条</source>
        <translation>The test records database %1 saved only %3 of %2 records</translation>
    </message>
    <message>
        <source>测试记录没有开始：无法打开数据库 %1（%2）。</source>
        <translation>Recording did not start: cannot open the database %1 (%2).</translation>
    </message>
    <message>
        <source>这个 SQLite 文件属于别的程序（含有表 %1），不是测试记录数据库</source>
        <translation>This SQLite file belongs to another program (it holds the tables %1); it is not a test records database</translation>
    </message>
    <message>
        <source>选项 %1 只能给出一次</source>
        <translation>The option %1 can be given only once</translation>
    </message>
    <message>
        <source>即 %1</source>
        <translation>same as %1</translation>
    </message>
    <message>
        <source>即 Com%1</source>
        <translation>same as Com%1</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>打开设备：%1（%2）</source>
        <translation>Opens device: %1 (%2)</translation>
    </message>
    <message>
        <source>已导出到 %1</source>
        <translation>Exported to %1</translation>
    </message>
    <message>
        <source>数据已保存到 %1</source>
        <translation>Data saved to %1</translation>
    </message>
    <message>
        <source>图片已保存到 %1</source>
        <translation>Picture saved to %1</translation>
    </message>
    <message>
        <source>已保存到 %1</source>
        <translation>Saved to %1</translation>
    </message>
    <message>
        <source>显示版本</source>
        <translation>Show the version</translation>
    </message>
    <message>
        <source>程序版本：%1</source>
        <translation>Program version: %1</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Fail</translation>
    </message>
    <message>
        <source>未检验</source>
        <translation>Not checked</translation>
    </message>
    <message>
        <source>未记录</source>
        <translation>Not recorded</translation>
    </message>
    <message>
        <source>测试报告：%1 %2</source>
        <translation>Test report: %1 %2</translation>
    </message>
    <message>
        <source>结论：</source>
        <translation>Verdict:</translation>
    </message>
    <message>
        <source>测试窗口</source>
        <translation>Test window</translation>
    </message>
    <message>
        <source>量程</source>
        <translation>Ranges</translation>
    </message>
    <message>
        <source>测试员</source>
        <translation>Tester</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>Ended</translation>
    </message>
    <message>
        <source>自动检验</source>
        <translation>Automatic check</translation>
    </message>
    <message>
        <source>本次测试没有执行自动检验。</source>
        <translation>The automatic check did not run in this test.</translation>
    </message>
    <message>
        <source>每个检验点以该点最后一次轮询的读数为准；次数为在该点检验的轮询次数及其中超差的次数。</source>
        <translation>At each check point the last poll there counts; the count is the polls checked at that point and, of them, those off the tolerance.</translation>
    </message>
    <message>
        <source>读数</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>测量值</source>
        <translation>Measured</translation>
    </message>
    <message>
        <source>参考值</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>允差(±)</source>
        <translation>Tolerance (±)</translation>
    </message>
    <message>
        <source>次数</source>
        <translation>Polls</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>%1（超差 %2）</source>
        <translation>%1 (%2 off)</translation>
    </message>
    <message>
        <source>检验点</source>
        <translation>Check point</translation>
    </message>
    <message>
        <source>%1（不合格 %2）</source>
        <translation>%1 (%2 failed)</translation>
    </message>
    <message>
        <source>命令</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>本次测试没有发送命令。</source>
        <translation>No command was sent in this test.</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>未发送</source>
        <translation>Not sent</translation>
    </message>
    <message>
        <source>最终读数</source>
        <translation>Final readings</translation>
    </message>
    <message>
        <source>没有成功的轮询。</source>
        <translation>No poll succeeded.</translation>
    </message>
    <message>
        <source>趋势</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>QV Bench %1 于 %2 生成</source>
        <translation>Made by QV Bench %1 at %2</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>会话数</source>
        <translation>Sessions</translation>
    </message>
    <message>
        <source>合格率</source>
        <translation>Yield</translation>
    </message>
    <message>
        <source>报告…</source>
        <translation>Report…</translation>
    </message>
    <message>
        <source>把选中的会话写成 PDF 测试报告</source>
        <translation>Write the selected session as a PDF test report</translation>
    </message>
    <message>
        <source>会话 %1</source>
        <translation>Session %1</translation>
    </message>
    <message>
        <source>没有会话 %1</source>
        <translation>there is no session %1</translation>
    </message>
    <message>
        <source>报告未能写入：%1（%2）</source>
        <translation>The report was not written: %1 (%2)</translation>
    </message>
    <message>
        <source>测试报告-%1.pdf</source>
        <translation>test-report-%1.pdf</translation>
    </message>
    <message>
        <source>保存测试报告</source>
        <translation>Save the test report</translation>
    </message>
    <message>
        <source>PDF 文件 (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>导出合格率</source>
        <translation>Export the yield</translation>
    </message>
    <message>
        <source>合格率.csv</source>
        <translation>yield.csv</translation>
    </message>
    <message>
        <source>不打开窗口把测试记录中的一次会话写成 PDF 测试报告（A4）：模块、自动检验各点的读数、参考值、允差与结论、发送的命令及应答、最终读数和趋势图；写好后输出一行 JSON（会话编号、文件、结论）。退出码：0 已写入，1 没有这个会话，2 参数错误或无法写入文件，3 数据库错误。</source>
        <translation>Write one session of the test records as a PDF test report (A4) without a window: the module, the readings at each automatic-check point with reference, tolerance and verdict, the commands sent with their replies, the final readings and a trend chart; then print one JSON line (session, file, verdict). Exit status: 0 written, 1 no such session, 2 bad arguments or the file could not be written, 3 database error.</translation>
    </message>
    <message>
        <source>会话编号（测试记录窗口的“会话”列）。</source>
        <translation>The session number (the Session column of the test records window).</translation>
    </message>
    <message>
        <source>报告文件（PDF）。</source>
        <translation>The report file (PDF).</translation>
    </message>
    <message>
        <source>用法：qvbench report [--db FILE|postgresql://…] --session N --out FILE.pdf</source>
        <translation>Usage: qvbench report [--db FILE|postgresql://…] --session N --out FILE.pdf</translation>
    </message>
    <message>
        <source>--session 应为正整数：%1</source>
        <translation>--session must be a positive whole number: %1</translation>
    </message>
    <message>
        <source>--out 不能为空</source>
        <translation>--out must not be empty</translation>
    </message>
    <message>
        <source>无法打开测试记录数据库：%1（文件不存在）</source>
        <translation>Cannot open the test records database: %1 (no such file)</translation>
    </message>
    <message>
        <source>数据库 %1 中没有会话 %2</source>
        <translation>There is no session %2 in the database %1</translation>
    </message>
    <message>
        <source>无法写入报告 %1：%2</source>
        <translation>Cannot write the report %1: %2</translation>
    </message>
    <message>
        <source>“%1”已停止：完成 %2/%3 步。</source>
        <translation>“%1” stopped: %2 of %3 steps done.</translation>
    </message>
    <message>
        <source>你确定要将电量清零吗？按ENTER确认</source>
        <translation>Are you sure you want to clear the energy counters? Press ENTER to confirm</translation>
    </message>
    <message>
        <source>信号未撤除，校准停止</source>
        <translation>The signal was not removed, calibration stopped</translation>
    </message>
    <message>
        <source>“%1”中的“%2”不是可选的设定值，请从列表中选择！</source>
        <translation>“%2” in “%1” is none of the values offered; please choose one from the list!</translation>
    </message>
    <message>
        <source>第%1路没有读数，请先读数再校正！</source>
        <translation>Channel %1 has no reading; read it first, then correct it!</translation>
    </message>
    <message>
        <source>读取成功，量程代码%1未知</source>
        <translation>Read; range code %1 is unknown</translation>
    </message>
    <message>
        <source>请先选择电阻量程！</source>
        <translation>Please choose a resistance range first!</translation>
    </message>
    <message>
        <source>请先选择采样速度！</source>
        <translation>Please choose a sampling speed first!</translation>
    </message>
    <message>
        <source>补偿值</source>
        <translation>Compensation</translation>
    </message>
    <message>
        <source>“%1”中的“%2”不是列表中的设置，请在下拉列表中选择要写入的设置！</source>
        <translation>“%2” in “%1” is not a setting of the list; please choose the setting to write in the drop-down list!</translation>
    </message>
    <message>
        <source>“实际量程”须为10的整数倍（10～327670），请重新输入！</source>
        <translation>“Actual range” must be a multiple of 10 (10 to 327670), please enter it again!</translation>
    </message>
    <message>
        <source>请先选择采样率！</source>
        <translation>Choose a sample rate first!</translation>
    </message>
</context>
</TS>
