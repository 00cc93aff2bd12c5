<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>TWelcomePage</name>
    <message>
        <source>欢迎使用 Kestrow</source>
        <translation>Welcome to Kestrow</translation>
    </message>
    <message>
        <source>粘贴一个网址</source>
        <translation>Paste an address</translation>
    </message>
    <message>
        <source>复制一个网页的地址，然后按 Ctrl+B（编辑 → 粘贴网址），或者把地址拖到窗口上：方案编辑器为它打开一个新方案。</source>
        <translation>Copy the address of a web page, then press Ctrl+B (Edit → Paste Address), or drag the address onto the window: the project editor opens a new project for it.</translation>
    </message>
    <message>
        <source>建立并运行方案</source>
        <translation>Make and run a project</translation>
    </message>
    <message>
        <source>文件 → 新建方案 (F2) 设定起始地址、模板和保存副本的文件夹。选中方案后按 运行 (Ctrl+R)：统计条和进度图显示下载的进展。</source>
        <translation>File → New Project (F2) sets the start address, the template and the folder the copy goes to. Select the project and press Run (Ctrl+R): the statistics strip and the progress graph show how the download goes.</translation>
    </message>
    <message>
        <source>打开副本</source>
        <translation>Open a copy</translation>
    </message>
    <message>
        <source>下载结束后，在方案树中选中方案，选择 方案 → 浏览 → 脱机；或者在“页面”列表中点选一个页面。副本在这里显示，和在网上一样，不需要网络。</source>
        <translation>When the download is done, select the project in the projects tree and choose Projects → Browse → Offline, or click a page in the Pages list. The copy shows here just as it does on the web, without a network.</translation>
    </message>
    <message>
        <source>这一页在您的计算机上。除非您要求，Kestrow 不访问任何网站。</source>
        <translation>This page is on your computer. Kestrow contacts no web site unless you ask it to.</translation>
    </message>
</context>
<context>
    <name>ks::EngineTexts</name>
    <message>
        <source>: 找不到回收站</source>
        <translation>: the trash cannot be found</translation>
    </message>
    <message>
        <source>文件夹不存在</source>
        <translation>The folder does not exist</translation>
    </message>
    <message>
        <source>这个文件夹不是方案自己的文件夹</source>
        <translation>This folder is not the project&apos;s own folder</translation>
    </message>
    <message>
        <source>其它方案也使用这个文件夹</source>
        <translation>Other projects use this folder too</translation>
    </message>
    <message>
        <source>不是方案文件</source>
        <translation>Not a project file</translation>
    </message>
    <message>
        <source>不是方案文件夹</source>
        <translation>Not a project folder</translation>
    </message>
    <message>
        <source>文件夹中还有方案</source>
        <translation>The folder still holds projects</translation>
    </message>
    <message>
        <source>Kestrow - 删除方案: </source>
        <translation>Kestrow - Delete Project: </translation>
    </message>
    <message>
        <source>无效的网址</source>
        <translation>Invalid web address</translation>
    </message>
    <message>
        <source>这个名称已经存在: </source>
        <translation>This name already exists: </translation>
    </message>
    <message>
        <source>不能改名: </source>
        <translation>Cannot rename: </translation>
    </message>
    <message>
        <source>名称不能为空, 也不能含有 &quot;/&quot;</source>
        <translation>The name cannot be empty or contain &quot;/&quot;</translation>
    </message>
    <message>
        <source>方案正在运行中: 不能删除、改名或移动</source>
        <translation>The project is running: it cannot be deleted, renamed or moved</translation>
    </message>
    <message>
        <source>方案正在运行中: 请先暂停</source>
        <translation>The project is running: pause it first</translation>
    </message>
    <message>
        <source>连接到服务器</source>
        <translation>Connected to server</translation>
    </message>
    <message>
        <source>正在下载...</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>加载页: </source>
        <translation>Loading page: </translation>
    </message>
    <message>
        <source>分析... 链接: </source>
        <translation>Parsing... Links: </translation>
    </message>
    <message>
        <source>  新链接: </source>
        <translation>  New links: </translation>
    </message>
    <message>
        <source>保存: </source>
        <translation>Saving: </translation>
    </message>
    <message>
        <source>% 完成</source>
        <translation>% complete</translation>
    </message>
    <message>
        <source>取消预定的</source>
        <translation>Not scheduled</translation>
    </message>
    <message>
        <source>预定的</source>
        <translation>Scheduled</translation>
    </message>
    <message>
        <source>下载阻止</source>
        <translation>Download stopped</translation>
    </message>
    <message>
        <source>不完全的</source>
        <translation>Incomplete</translation>
    </message>
    <message>
        <source>下载完成</source>
        <translation>Download complete</translation>
    </message>
    <message>
        <source>方案完成</source>
        <translation>Project complete</translation>
    </message>
    <message>
        <source>已删除的</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>加载下载文件...</source>
        <translation>Loading the download file...</translation>
    </message>
    <message>
        <source>准备就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>打开方案...</source>
        <translation>Opening project...</translation>
    </message>
    <message>
        <source>排序下载队列...</source>
        <translation>Sorting the download queue...</translation>
    </message>
    <message>
        <source>无</source>
        <translation>Queued</translation>
    </message>
    <message>
        <source>正在下载</source>
        <translation>Downloading</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Updating</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>适时的</source>
        <translation>Up to date</translation>
    </message>
    <message>
        <source>分析</source>
        <translation>Parsed</translation>
    </message>
    <message>
        <source>放弃方案: </source>
        <translation>Relinking to the web: </translation>
    </message>
    <message>
        <source>页面信息: </source>
        <translation>Page information: </translation>
    </message>
    <message>
        <source>放弃: </source>
        <translation>Relinking to the web: </translation>
    </message>
    <message>
        <source>继续运行</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>继续运行这个方案</source>
        <translation>Continue running this project</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>运行这个方案</source>
        <translation>Run this project</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>重新启动</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>灵敏更新</source>
        <translation>Smart Update</translation>
    </message>
    <message>
        <source>灵敏恢复</source>
        <translation>Smart Recovery</translation>
    </message>
    <message>
        <source>取消计划(&amp;U)</source>
        <translation>&amp;Unschedule</translation>
    </message>
    <message>
        <source>取消计划方案</source>
        <translation>Remove the project from the schedule</translation>
    </message>
    <message>
        <source>计划(&amp;L)...</source>
        <translation>Schedu&amp;le...</translation>
    </message>
    <message>
        <source>计划方案</source>
        <translation>Schedule Project</translation>
    </message>
    <message>
        <source>结束 sockets...</source>
        <translation>Closing connections...</translation>
    </message>
    <message>
        <source>开始方案...</source>
        <translation>Starting project...</translation>
    </message>
    <message>
        <source>再召唤方案...</source>
        <translation>Resuming project...</translation>
    </message>
    <message>
        <source>打开 HTML 帮助文件 (</source>
        <translation>Open HTML Help File (</translation>
    </message>
    <message>
        <source>找不到方案文件: </source>
        <translation>Project file not found: </translation>
    </message>
    <message>
        <source>HTML 帮助文件编译失败: </source>
        <translation>The HTML Help file could not be compiled: </translation>
    </message>
    <message>
        <source>Kestrow 检测到 FAR 是非安装在你的系统中。
FAR 请求 Kestrow 和基本 Zip 和 HTML 帮助功能</source>
        <translation>Kestrow could not find an HTML Help compiler on your system.
Kestrow needs one to create HTML Help files.</translation>
    </message>
    <message>
        <source>Zip 文件无法写入: </source>
        <translation>The Zip file could not be written: </translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>方案没有已保存的文件</source>
        <translation>The project has no saved files</translation>
    </message>
    <message>
        <source>无效的网址
注意: file:// 和 ftp:// 在这个版本不支持 Kestrow.</source>
        <translation>Invalid web address
Note: this version of Kestrow does not support file:// and ftp:// addresses.</translation>
    </message>
</context>
<context>
    <name>ks::PageInfo</name>
    <message>
        <source>这页保存是用 </source>
        <translation>This page was saved with </translation>
    </message>
    <message>
        <source> 在  </source>
        <translation> on  </translation>
    </message>
    <message>
        <source>地址:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>标题:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>大小:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>最后修改:</source>
        <translation>Last modified:</translation>
    </message>
</context>
<context>
    <name>ks::TConnectionsModel</name>
    <message>
        <source>向后</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>进程</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>字节</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>ks::TExploreModel</name>
    <message>
        <source>标记</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>网址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>上次修改时间</source>
        <translation>Last Modified</translation>
    </message>
    <message>
        <source>下载结果</source>
        <translation>Download Result</translation>
    </message>
    <message>
        <source>等级</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>参考</source>
        <translation>Referrer</translation>
    </message>
</context>
<context>
    <name>ks::TFileTypesPage</name>
    <message>
        <source>文件类型: </source>
        <translation>File types: </translation>
    </message>
    <message>
        <source>选择在这次任务下载期间你想下载的文件类型。</source>
        <translation>Choose the file types you want to download in this project.</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>新建(&amp;N)...</source>
        <translation>&amp;New...</translation>
    </message>
    <message>
        <source>编辑(&amp;E)...</source>
        <translation>&amp;Edit...</translation>
    </message>
    <message>
        <source>删除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>你确定要删除 %1 file type?</source>
        <translation>Are you sure you want to delete the file type %1?</translation>
    </message>
    <message>
        <source>你确定要删除 %1 file type group?</source>
        <translation>Are you sure you want to delete the file type group %1?</translation>
    </message>
</context>
<context>
    <name>ks::TFilterPage</name>
    <message>
        <source>所有链接</source>
        <translation>All links</translation>
    </message>
    <message>
        <source>网页链接</source>
        <translation>Page links</translation>
    </message>
    <message>
        <source>媒体链接</source>
        <translation>Media links</translation>
    </message>
    <message>
        <source>链接文本</source>
        <translation>Link text</translation>
    </message>
    <message>
        <source>包含过滤器: </source>
        <translation>Include filters: </translation>
    </message>
    <message>
        <source>排除过滤: </source>
        <translation>Exclude filters: </translation>
    </message>
    <message>
        <source>网址必须包括下列字符、词、短语之一。</source>
        <translation>Addresses must contain one of the following characters, words or phrases.</translation>
    </message>
    <message>
        <source>网址不能包括下列字符、词、短语之一。</source>
        <translation>Addresses must not contain any of the following characters, words or phrases.</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>ks::TFormExplore</name>
    <message>
        <source>资源管理器</source>
        <translation>Explorer</translation>
    </message>
</context>
<context>
    <name>ks::TFormKestrow</name>
    <message>
        <source>方案(&amp;P)...</source>
        <translation>&amp;Project...</translation>
    </message>
    <message>
        <source>添加页到新页面保存方案...</source>
        <translation>Add Page to New Page-Saver Project...</translation>
    </message>
    <message>
        <source>方案文件夹(&amp;P)</source>
        <translation>Project &amp;Folder</translation>
    </message>
    <message>
        <source>页面设置...</source>
        <translation>Page Setup...</translation>
    </message>
    <message>
        <source>打印预览...</source>
        <translation>Print Preview...</translation>
    </message>
    <message>
        <source>打印...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>脱机工作</source>
        <translation>Work Offline</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>粘贴网址...</source>
        <translation>Paste Address...</translation>
    </message>
    <message>
        <source>粘贴 HTML</source>
        <translation>Paste HTML</translation>
    </message>
    <message>
        <source>选择所有</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>查找 (在本页)</source>
        <translation>Find (on This Page)</translation>
    </message>
    <message>
        <source>全屏</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>全屏幕  F11</source>
        <translation>Full screen  F11</translation>
    </message>
    <message>
        <source>导航面板</source>
        <translation>Navigation Pane</translation>
    </message>
    <message>
        <source>导航面板  Alt+F1</source>
        <translation>Navigation pane  Alt+F1</translation>
    </message>
    <message>
        <source>保存列表</source>
        <translation>Save List</translation>
    </message>
    <message>
        <source>打开保存列表</source>
        <translation>Open the save list</translation>
    </message>
    <message>
        <source>选项(&amp;O)...</source>
        <translation>&amp;Options...</translation>
    </message>
    <message>
        <source>选项</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>新浏览器标签</source>
        <translation>New Browser Tab</translation>
    </message>
    <message>
        <source>创建一个新的浏览器标签</source>
        <translation>Open a new browser tab</translation>
    </message>
    <message>
        <source>关闭标签 (双击)</source>
        <translation>Close Tab (Double-Click)</translation>
    </message>
    <message>
        <source>关闭所有</source>
        <translation>Close All</translation>
    </message>
    <message>
        <source>下一个标签</source>
        <translation>Next Tab</translation>
    </message>
    <message>
        <source>前一个标签</source>
        <translation>Previous Tab</translation>
    </message>
    <message>
        <source>在默认浏览器中打开</source>
        <translation>Open in Default Browser</translation>
    </message>
    <message>
        <source>在默认浏览器中打开链接</source>
        <translation>Open the address in your default browser</translation>
    </message>
    <message>
        <source>在新标签打开</source>
        <translation>Always Open in a New Tab</translation>
    </message>
    <message>
        <source>保持当前标签在顶部</source>
        <translation>Keep Current Tab on Top</translation>
    </message>
    <message>
        <source>加载图像</source>
        <translation>Load Images</translation>
    </message>
    <message>
        <source>播放声音</source>
        <translation>Play Sounds</translation>
    </message>
    <message>
        <source>播放视频</source>
        <translation>Play Videos</translation>
    </message>
    <message>
        <source>运行 ActiveX</source>
        <translation>Run ActiveX</translation>
    </message>
    <message>
        <source>运行 Java Applets</source>
        <translation>Run Java Applets</translation>
    </message>
    <message>
        <source>运行脚本</source>
        <translation>Run Scripts</translation>
    </message>
    <message>
        <source>缓慢</source>
        <translation>Slow</translation>
    </message>
    <message>
        <source>最大连接每个服务器 = 1</source>
        <translation>Maximum connections per server = 1</translation>
    </message>
    <message>
        <source>标准</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>最大连接每个服务器 = 2 (默认)</source>
        <translation>Maximum connections per server = 2 (default)</translation>
    </message>
    <message>
        <source>快速</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>最大连接每个服务器 = 5</source>
        <translation>Maximum connections per server = 5</translation>
    </message>
    <message>
        <source>更快</source>
        <translation>Faster</translation>
    </message>
    <message>
        <source>最大连接每个服务器 = 10</source>
        <translation>Maximum connections per server = 10</translation>
    </message>
    <message>
        <source>快</source>
        <translation>Fastest</translation>
    </message>
    <message>
        <source>最大连接每个服务器 = 50</source>
        <translation>Maximum connections per server = 50</translation>
    </message>
    <message>
        <source>停止弹出</source>
        <translation>Stop Pop-ups</translation>
    </message>
    <message>
        <source>当弹出停止时播放声音</source>
        <translation>Play a Sound When a Pop-up Is Stopped</translation>
    </message>
    <message>
        <source>最大</source>
        <translation>Largest</translation>
    </message>
    <message>
        <source>较大</source>
        <translation>Larger</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>较小</source>
        <translation>Smaller</translation>
    </message>
    <message>
        <source>极小</source>
        <translation>Smallest</translation>
    </message>
    <message>
        <source>设计模式</source>
        <translation>Design Mode</translation>
    </message>
    <message>
        <source>查看源代码</source>
        <translation>View Source</translation>
    </message>
    <message>
        <source>Internet 选项...</source>
        <translation>Internet Options...</translation>
    </message>
    <message>
        <source>后退</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>前进</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>主页</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>转到</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>高亮</source>
        <translation>Highlight</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>开始在这里</source>
        <translation>Start here</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>运行这个方案</source>
        <translation>Run this project</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>重新启动</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>灵敏恢复</source>
        <translation>Smart Recovery</translation>
    </message>
    <message>
        <source>灵敏更新</source>
        <translation>Smart Update</translation>
    </message>
    <message>
        <source>计划(&amp;L)...</source>
        <translation>Schedu&amp;le...</translation>
    </message>
    <message>
        <source>计划方案</source>
        <translation>Schedule Project</translation>
    </message>
    <message>
        <source>方案起始页</source>
        <translation>Project Start Page</translation>
    </message>
    <message>
        <source>方案保存到文件夹</source>
        <translation>Project Save-To Folder</translation>
    </message>
    <message>
        <source>方案文件夹</source>
        <translation>Project Folder</translation>
    </message>
    <message>
        <source>创建 HTML 帮助...</source>
        <translation>Create HTML Help...</translation>
    </message>
    <message>
        <source>打开 HTML 帮助</source>
        <translation>Open HTML Help</translation>
    </message>
    <message>
        <source>到 MHT...</source>
        <translation>To MHT...</translation>
    </message>
    <message>
        <source>到 Word...</source>
        <translation>To Word...</translation>
    </message>
    <message>
        <source>设置起始页...</source>
        <translation>Set Start Page...</translation>
    </message>
    <message>
        <source>放弃方案</source>
        <translation>Relink to the Web</translation>
    </message>
    <message>
        <source>删除页面信息</source>
        <translation>Remove Page Information</translation>
    </message>
    <message>
        <source>转换所有链接到逃走的网址</source>
        <translation>Convert All Links to Web Addresses</translation>
    </message>
    <message>
        <source>钉住页面</source>
        <translation>Pin Pages</translation>
    </message>
    <message>
        <source>删除...</source>
        <translation>Delete...</translation>
    </message>
    <message>
        <source>改名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>脱机(&amp;O)</source>
        <translation>&amp;Offline</translation>
    </message>
    <message>
        <source>在线(&amp;N)</source>
        <translation>O&amp;nline</translation>
    </message>
    <message>
        <source>方案汇总(&amp;S)</source>
        <translation>Project &amp;Summary</translation>
    </message>
    <message>
        <source>页面报告(&amp;P)</source>
        <translation>&amp;Pages Report</translation>
    </message>
    <message>
        <source>媒体报告(&amp;M)</source>
        <translation>&amp;Media Report</translation>
    </message>
    <message>
        <source>错误报告(&amp;E)</source>
        <translation>&amp;Errors Report</translation>
    </message>
    <message>
        <source>属性...</source>
        <translation>Properties...</translation>
    </message>
    <message>
        <source>添加页到当前方案...</source>
        <translation>Add Page to Current Project...</translation>
    </message>
    <message>
        <source>添加页到保存列表...</source>
        <translation>Add Page to Save List...</translation>
    </message>
    <message>
        <source>添加列表到新方案...</source>
        <translation>Add List to New Project...</translation>
    </message>
    <message>
        <source>添加列表到当前方案...</source>
        <translation>Add List to Current Project...</translation>
    </message>
    <message>
        <source>添加列表到新页面保存方案...</source>
        <translation>Add List to New Page-Saver Project...</translation>
    </message>
    <message>
        <source>在线帮助</source>
        <translation>Online Help</translation>
    </message>
    <message>
        <source>关于...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新建方案...   </source>
        <translation>New Project...</translation>
    </message>
    <message>
        <source>页面保存方案...</source>
        <translation>Page-Saver Project...</translation>
    </message>
    <message>
        <source>新建方案文件夹    </source>
        <translation>New Project Folder</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>浏览器标签</source>
        <translation>Browser Tabs</translation>
    </message>
    <message>
        <source>页面加载中</source>
        <translation>Page Loading</translation>
    </message>
    <message>
        <source>浏览速度</source>
        <translation>Browsing Speed</translation>
    </message>
    <message>
        <source>阻止弹出</source>
        <translation>Pop-up Stopper</translation>
    </message>
    <message>
        <source>文本尺寸</source>
        <translation>Text Size</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>&amp;Browse</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>报告</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source>方案</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>保存网页目录</source>
        <translation>Save web pages</translation>
    </message>
    <message>
        <source>新建方案...</source>
        <translation>New Project...</translation>
    </message>
    <message>
        <source>创建一个新方案保存当前页</source>
        <translation>Create a new project that saves the current page</translation>
    </message>
    <message>
        <source>页面保存方案</source>
        <translation>Page-saver project</translation>
    </message>
    <message>
        <source>网页</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>方案视图在这个版本中尚不可用。</source>
        <translation>The projects view is not available in this version.</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>页面列表在这个版本中尚不可用。</source>
        <translation>The pages list is not available in this version.</translation>
    </message>
    <message>
        <source>进度图和连接列表在这个版本中尚不可用。</source>
        <translation>The progress graph and connections list are not available in this version.</translation>
    </message>
    <message>
        <source>本地文件</source>
        <translation>Local Files</translation>
    </message>
    <message>
        <source>本地文件视图在这个版本中尚不可用。</source>
        <translation>The local files view is not available in this version.</translation>
    </message>
    <message>
        <source>资源管理器</source>
        <translation>Explorer</translation>
    </message>
    <message>
        <source>资源管理器在这个版本中尚不可用。</source>
        <translation>The explorer is not available in this version.</translation>
    </message>
    <message>
        <source>浏览器在这个版本中尚不可用。</source>
        <translation>The browser is not available in this version.</translation>
    </message>
    <message>
        <source>保存列表在这个版本中尚不可用。</source>
        <translation>The save list is not available in this version.</translation>
    </message>
    <message>
        <source>创建主应用窗口...</source>
        <translation>Creating the main window...</translation>
    </message>
    <message>
        <source>加载工具栏...</source>
        <translation>Loading toolbars...</translation>
    </message>
    <message>
        <source>创建语言菜单...</source>
        <translation>Creating the language menu...</translation>
    </message>
    <message>
        <source>加载工具栏位置...</source>
        <translation>Loading toolbar positions...</translation>
    </message>
    <message>
        <source>创建应用多线程...</source>
        <translation>Starting the engine threads...</translation>
    </message>
    <message>
        <source>记录落下目标...</source>
        <translation>Registering drop targets...</translation>
    </message>
    <message>
        <source>启动 Kestrow 浏览器...</source>
        <translation>Starting the Kestrow browser...</translation>
    </message>
    <message>
        <source>方案状态</source>
        <translation>Project status</translation>
    </message>
    <message>
        <source>一个 Kestrow 方案正在运行中。  
你确定要终止方案和退出吗？</source>
        <translation>A Kestrow project is running.
Are you sure you want to stop it and exit?</translation>
    </message>
    <message>
        <source>转到 &quot;%1&quot;</source>
        <translation>Go to &quot;%1&quot;</translation>
    </message>
    <message>
        <source>无法加载语言文件: </source>
        <translation>Cannot load the language file: </translation>
    </message>
    <message>
        <source>欢迎</source>
        <translation>Welcome</translation>
    </message>
    <message>
        <source>页面: </source>
        <translation>Pages: </translation>
    </message>
    <message>
        <source> KB/秒</source>
        <translation> KB/s</translation>
    </message>
</context>
<context>
    <name>ks::TFormPersonalIntranet</name>
    <message>
        <source>个人 Intranet</source>
        <translation>Personal Intranet</translation>
    </message>
</context>
<context>
    <name>ks::TFormTasks</name>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>报告</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source>不能读取方案文件: </source>
        <translation>Cannot read the project file: </translation>
    </message>
    <message>
        <source>新建文件夹</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>不能创建文件夹: </source>
        <translation>Cannot create the folder: </translation>
    </message>
    <message>
        <source>你确定要删除方案文件夹 &apos;</source>
        <translation>Are you sure you want to delete the project folder &apos;</translation>
    </message>
    <message>
        <source>&apos; 和删除全部包含的方案吗?</source>
        <translation>&apos; and every project in it?</translation>
    </message>
    <message>
        <source>无法移到回收站:
</source>
        <translation>Could not move to the trash:
</translation>
    </message>
    <message>
        <source>创建一个新方案</source>
        <translation>Create a New Project</translation>
    </message>
    <message>
        <source>添加一个方案</source>
        <translation>Add a Project</translation>
    </message>
    <message>
        <source>添加到方案</source>
        <translation>Add to Project</translation>
    </message>
    <message>
        <source>脱机(&amp;O)</source>
        <translation>&amp;Offline</translation>
    </message>
    <message>
        <source>在线(&amp;N)</source>
        <translation>O&amp;nline</translation>
    </message>
    <message>
        <source>方案保存到文件夹</source>
        <translation>Project Save-To Folder</translation>
    </message>
    <message>
        <source>方案汇总(&amp;S)</source>
        <translation>Project &amp;Summary</translation>
    </message>
    <message>
        <source>页面报告(&amp;P)</source>
        <translation>&amp;Pages Report</translation>
    </message>
    <message>
        <source>媒体报告(&amp;M)</source>
        <translation>&amp;Media Report</translation>
    </message>
    <message>
        <source>错误报告(&amp;E)</source>
        <translation>&amp;Errors Report</translation>
    </message>
    <message>
        <source>方案(&amp;P)...</source>
        <translation>&amp;Project...</translation>
    </message>
    <message>
        <source>方案文件夹(&amp;P)</source>
        <translation>Project &amp;Folder</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>重新启动</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>灵敏更新</source>
        <translation>Smart Update</translation>
    </message>
    <message>
        <source>灵敏恢复</source>
        <translation>Smart Recovery</translation>
    </message>
    <message>
        <source>计划(&amp;L)...</source>
        <translation>Schedu&amp;le...</translation>
    </message>
    <message>
        <source>属性...</source>
        <translation>Properties...</translation>
    </message>
    <message>
        <source>删除...</source>
        <translation>Delete...</translation>
    </message>
    <message>
        <source>改名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>创建 HTML 帮助文件</source>
        <translation>Create HTML Help File</translation>
    </message>
    <message>
        <source>打开 HTML 帮助文件</source>
        <translation>Open HTML Help File</translation>
    </message>
    <message>
        <source>创建 Zip 文件</source>
        <translation>Create Zip File</translation>
    </message>
    <message>
        <source>方案文件夹</source>
        <translation>Project Folder</translation>
    </message>
    <message>
        <source>方案起始页</source>
        <translation>Project Start Page</translation>
    </message>
    <message>
        <source>设置起始页...</source>
        <translation>Set Start Page...</translation>
    </message>
    <message>
        <source>放弃方案</source>
        <translation>Relink to the Web</translation>
    </message>
    <message>
        <source>网址:</source>
        <translation>Address:</translation>
    </message>
</context>
<context>
    <name>ks::TLinksPage</name>
    <message>
        <source>在当前目录内</source>
        <translation>Within the current folder</translation>
    </message>
    <message>
        <source>在当前站点内</source>
        <translation>Within the current site</translation>
    </message>
    <message>
        <source>所有层</source>
        <translation>Anywhere</translation>
    </message>
    <message>
        <source>选择 Kestrow 下载多少层后继链接和哪个网站或目录，应该限制后继链接。</source>
        <translation>Choose how many levels of links Kestrow follows, and to which site or folder followed links are limited.</translation>
    </message>
    <message>
        <source>后继链接 - 层: </source>
        <translation>Follow links - levels: </translation>
    </message>
    <message>
        <source>只有这个网页</source>
        <translation>This page only</translation>
    </message>
    <message>
        <source>这个网页和</source>
        <translation>This page and</translation>
    </message>
    <message>
        <source>层</source>
        <translation>levels</translation>
    </message>
    <message>
        <source>后继网页链接 - 位置: </source>
        <translation>Follow page links - location: </translation>
    </message>
    <message>
        <source>后继媒体链接 - 位置: </source>
        <translation>Follow media links - location: </translation>
    </message>
    <message>
        <source> 层</source>
        <translation> levels</translation>
    </message>
    <message>
        <source>用脚本渲染网页</source>
        <translation>Render pages with scripts</translation>
    </message>
    <message>
        <source>先在浏览器引擎里运行网页的脚本，再保存网页和它请求的图片、样式表和数据</source>
        <translation>Run each page&apos;s scripts in a browser engine before storing the page and the pictures, style sheets and data it asked for</translation>
    </message>
</context>
<context>
    <name>ks::TNotesPage</name>
    <message>
        <source>方案注解 (可选项)</source>
        <translation>Project notes (optional)</translation>
    </message>
    <message>
        <source>方案注解: </source>
        <translation>Project notes: </translation>
    </message>
    <message>
        <source>关键字: </source>
        <translation>Keywords: </translation>
    </message>
    <message>
        <source>创建/使用一个下载方法模板: </source>
        <translation>Create or use a download template: </translation>
    </message>
    <message>
        <source>模板包含预定义的下载方法。为了快速创建方案选择你需要的模板，或保存你自己定义的下载方式做为模板来方便再次使用。</source>
        <translation>Templates hold ready-made download rules. Choose the template you need to create a project quickly, or save your own rules as a template to use them again.</translation>
    </message>
</context>
<context>
    <name>ks::TProgressGraph</name>
    <message>
        <source>页面: </source>
        <translation>Pages: </translation>
    </message>
    <message>
        <source>媒体: </source>
        <translation>Media: </translation>
    </message>
    <message>
        <source>错误: </source>
        <translation>Errors: </translation>
    </message>
    <message>
        <source>% 完成</source>
        <translation>% complete</translation>
    </message>
    <message>
        <source> KB 在 </source>
        <translation> KB at </translation>
    </message>
    <message>
        <source> KB/秒    </source>
        <translation> KB/s    </translation>
    </message>
</context>
<context>
    <name>ks::TProjectPage</name>
    <message>
        <source>方案名:</source>
        <translation>Project name:</translation>
    </message>
    <message>
        <source>方案文件夹:</source>
        <translation>Project folder:</translation>
    </message>
    <message>
        <source>开始链接: </source>
        <translation>Start addresses: </translation>
    </message>
    <message>
        <source>输入由 http:// 或 https:// 开头的一个或多个链接</source>
        <translation>Enter one or more addresses starting with http:// or https://</translation>
    </message>
    <message>
        <source>站点需要密码</source>
        <translation>The site needs a password</translation>
    </message>
    <message>
        <source>帐号:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>口令:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>保存到文件夹: </source>
        <translation>Save to folder: </translation>
    </message>
    <message>
        <source>输入将要保存的文件路径全称</source>
        <translation>Enter the full path of the folder to save to</translation>
    </message>
    <message>
        <source>选择一个文件夹</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>保存完整路径</source>
        <translation>Keep the full path</translation>
    </message>
    <message>
        <source>浏览文件夹</source>
        <translation>Browse for Folder</translation>
    </message>
    <message>
        <source>清除会话</source>
        <translation>Clear the session</translation>
    </message>
    <message>
        <source>保存方案时清除登录会话</source>
        <translation>The login session is cleared when the project is saved</translation>
    </message>
    <message>
        <source>这个方案带有登录会话 (浏览器标签页或 Cookie 文件的 Cookie): 不下载注销链接</source>
        <translation>This project carries a login session (the cookies of a browser tab or a cookie file): log-out links are not fetched</translation>
    </message>
</context>
<context>
    <name>ks::TProjectStats</name>
    <message>
        <source>正在下载</source>
        <translation>Downloading</translation>
    </message>
    <message>
        <source>页面保存方案</source>
        <translation>Page-saver project</translation>
    </message>
    <message>
        <source>方案完成</source>
        <translation>Project complete</translation>
    </message>
    <message>
        <source>方案暂停</source>
        <translation>Project paused</translation>
    </message>
    <message>
        <source>方案</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>已下载: </source>
        <translation>Downloaded: </translation>
    </message>
    <message>
        <source>排队: </source>
        <translation>Queued: </translation>
    </message>
    <message>
        <source>方案: </source>
        <translation>Project: </translation>
    </message>
    <message>
        <source>媒体: </source>
        <translation>Media: </translation>
    </message>
    <message>
        <source>错误: </source>
        <translation>Errors: </translation>
    </message>
    <message>
        <source> KB 在 </source>
        <translation> KB at </translation>
    </message>
</context>
<context>
    <name>ks::TRateChart</name>
    <message>
        <source>传送速度</source>
        <translation>Transfer rate</translation>
    </message>
</context>
<context>
    <name>ks::TSaveListModel</name>
    <message>
        <source>标题</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>网址</source>
        <translation>Address</translation>
    </message>
</context>
<context>
    <name>ks::TSchedulePage</name>
    <message>
        <source>计划: </source>
        <translation>Schedule: </translation>
    </message>
    <message>
        <source>计划这个任务开始于:</source>
        <translation>Schedule this project to start:</translation>
    </message>
    <message>
        <source>现在</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>在:</source>
        <translation>At:</translation>
    </message>
    <message>
        <source>不计划这个任务</source>
        <translation>Do not schedule this project</translation>
    </message>
    <message>
        <source>然后</source>
        <translation>then</translation>
    </message>
</context>
<context>
    <name>ks::TSingleInstance</name>
    <message>
        <source>Kestrow 已在运行，但没有应答。</source>
        <translation>Kestrow is already running but does not respond.</translation>
    </message>
</context>
<context>
    <name>ks::TSummaryPage</name>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>现在</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>在: </source>
        <translation>At: </translation>
    </message>
    <message>
        <source>&lt;br&gt;然后 </source>
        <translation>&lt;br&gt;then </translation>
    </message>
    <message>
        <source>不计划这个任务</source>
        <translation>Do not schedule this project</translation>
    </message>
    <message>
        <source>方案名:</source>
        <translation>Project name:</translation>
    </message>
    <message>
        <source>方案文件夹:</source>
        <translation>Project folder:</translation>
    </message>
    <message>
        <source>开始链接: </source>
        <translation>Start addresses: </translation>
    </message>
    <message>
        <source>保存到文件夹: </source>
        <translation>Save to folder: </translation>
    </message>
    <message>
        <source>模板:</source>
        <translation>Template:</translation>
    </message>
    <message>
        <source>文件类型: </source>
        <translation>File types: </translation>
    </message>
    <message>
        <source>后继链接 - 层: </source>
        <translation>Follow links - levels: </translation>
    </message>
    <message>
        <source>后继网页链接 - 位置: </source>
        <translation>Follow page links - location: </translation>
    </message>
    <message>
        <source>后继媒体链接 - 位置: </source>
        <translation>Follow media links - location: </translation>
    </message>
    <message>
        <source>包含过滤器: </source>
        <translation>Include filters: </translation>
    </message>
    <message>
        <source>排除过滤: </source>
        <translation>Exclude filters: </translation>
    </message>
    <message>
        <source>计划: </source>
        <translation>Schedule: </translation>
    </message>
</context>
<context>
    <name>ks::TdlgAbout</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>版本:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Kestrow 是一个离线浏览器：整个网站或其中的部分下载到本地磁盘，以便离线浏览、复制或导出。</source>
        <translation>Kestrow is an offline browser: it downloads whole websites, or parts of them, to your disk so that you can browse, copy or export them offline.</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ks::TdlgCreateURLSeries</name>
    <message>
        <source>创建网址序列</source>
        <translation>Create Address Series</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>网址:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>开始:</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>结束:</source>
        <translation>End:</translation>
    </message>
    <message>
        <source>补零:</source>
        <translation>Pad with zeros:</translation>
    </message>
    <message>
        <source>创建序列</source>
        <translation>Create Series</translation>
    </message>
    <message>
        <source>取消(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>ks::TdlgDeleteProject</name>
    <message>
        <source>删除方案/或方案保存到文件夹: </source>
        <translation>Delete the project and/or its save-to folder: </translation>
    </message>
    <message>
        <source>删除方案</source>
        <translation>Delete project</translation>
    </message>
    <message>
        <source>删除方案保存到文件夹</source>
        <translation>Delete the project&apos;s save-to folder</translation>
    </message>
    <message>
        <source>确定(&amp;O)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>取消(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>ks::TdlgEditFileType</name>
    <message>
        <source>文件类型:</source>
        <translation>File type:</translation>
    </message>
    <message>
        <source>文件扩展名:</source>
        <translation>File extensions:</translation>
    </message>
    <message>
        <source>(输入一个或更多文件扩展名，用分号分隔)</source>
        <translation>(enter one or more file extensions, separated by semicolons)</translation>
    </message>
    <message>
        <source>确定(&amp;O)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>取消(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>新建文件类型</source>
        <translation>New File Type</translation>
    </message>
    <message>
        <source>编辑文件类型</source>
        <translation>Edit File Type</translation>
    </message>
    <message>
        <source>文件类型名不能为空，也不能包含 &quot;=&quot;、换行或以 &quot;[&quot;、&quot;;&quot; 开头</source>
        <translation>A file type name cannot be empty, contain &quot;=&quot; or a line break, or start with &quot;[&quot; or &quot;;&quot;</translation>
    </message>
</context>
<context>
    <name>ks::TdlgEditTask</name>
    <message>
        <source>方案</source>
        <translation>Project</translation>
    </message>
    <message>
        <source> 下载方法</source>
        <translation> Download method</translation>
    </message>
    <message>
        <source>文件类型</source>
        <translation>File types</translation>
    </message>
    <message>
        <source>后继链接</source>
        <translation>Follow links</translation>
    </message>
    <message>
        <source>网址过滤器</source>
        <translation>Address filters</translation>
    </message>
    <message>
        <source>包含过滤器</source>
        <translation>Include filters</translation>
    </message>
    <message>
        <source>排除过滤器</source>
        <translation>Exclude filters</translation>
    </message>
    <message>
        <source>便笺</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>计划</source>
        <translation>Schedule</translation>
    </message>
    <message>
        <source>汇总</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>模板:</source>
        <translation>Template:</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>保存模板到磁盘</source>
        <translation>Save the template to disk</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>从磁盘删除这个模板</source>
        <translation>Delete this template from disk</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>探测模板文件夹并重命名，复制和删除档案资料。</source>
        <translation>Open the templates folder to rename, copy and delete template files.</translation>
    </message>
    <message>
        <source>确定(&amp;O)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>立即开始(&amp;R)</source>
        <translation>Start &amp;Now</translation>
    </message>
    <message>
        <source>取消(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>编辑方案</source>
        <translation>Edit Project</translation>
    </message>
    <message>
        <source>  新建 Kestrow 方案</source>
        <translation>  New Kestrow Project</translation>
    </message>
    <message>
        <source>你确定要删除模板 %1 吗？</source>
        <translation>Are you sure you want to delete the template %1?</translation>
    </message>
    <message>
        <source>Kestrow 模板 (*.ktpl)</source>
        <translation>Kestrow templates (*.ktpl)</translation>
    </message>
    <message>
        <source>不能删除文件: </source>
        <translation>Cannot delete the file: </translation>
    </message>
    <message>
        <source>一个有效的 Internet 地址是必须的</source>
        <translation>A valid Internet address is required</translation>
    </message>
    <message>
        <source>无效的网址</source>
        <translation>Invalid web address</translation>
    </message>
    <message>
        <source>这个方案名称已经存在。你确定要替换它吗？</source>
        <translation>A project with this name already exists. Are you sure you want to replace it?</translation>
    </message>
    <message>
        <source>一个有效的文件夹是必须的</source>
        <translation>A valid folder is required</translation>
    </message>
    <message>
        <source>提示: Kestrow 在你的电脑中需要一个文件夹完全路径</source>
        <translation>Hint: Kestrow needs the full path of a folder on your computer</translation>
    </message>
    <message>
        <source>计划的下次运行时间无效</source>
        <translation>The scheduled next run time is invalid</translation>
    </message>
    <message>
        <source>方案文件夹必须在方案根文件夹之内</source>
        <translation>The project folder must be inside the projects folder</translation>
    </message>
    <message>
        <source>不能写入文件: </source>
        <translation>Cannot write the file: </translation>
    </message>
</context>
<context>
    <name>ks::TdlgNewProject</name>
    <message>
        <source>  新建 Kestrow 方案</source>
        <translation>  New Kestrow Project</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>立即执行</source>
        <translation>Run Now</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>1. 开始从:</source>
        <translation>1. Start from:</translation>
    </message>
    <message>
        <source>2. 下载网页目录:</source>
        <translation>2. Download:</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>3. 保存到:</source>
        <translation>3. Save to:</translation>
    </message>
    <message>
        <source>指定将文件保存到哪里:</source>
        <translation>Where to save the files:</translation>
    </message>
    <message>
        <source>输入将要保存的文件路径全称</source>
        <translation>Enter the full path of the folder to save to</translation>
    </message>
    <message>
        <source>浏览...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>保存完整路径</source>
        <translation>Keep the full path</translation>
    </message>
    <message>
        <source>创建 Kestrow 方案: </source>
        <translation>Create Kestrow project: </translation>
    </message>
    <message>
        <source>方案名:</source>
        <translation>Project name:</translation>
    </message>
    <message>
        <source>方案文件夹:</source>
        <translation>Project folder:</translation>
    </message>
    <message>
        <source>浏览文件夹</source>
        <translation>Browse for Folder</translation>
    </message>
    <message>
        <source>一个有效的文件夹是必须的</source>
        <translation>A valid folder is required</translation>
    </message>
    <message>
        <source>方案名不能以 &quot;.&quot; 开始</source>
        <translation>A project name cannot start with &quot;.&quot;</translation>
    </message>
    <message>
        <source>一个有效的文件夹是必须的
提示: Kestrow 在你的电脑中需要一个文件夹完全路径</source>
        <translation>A valid folder is required
Hint: Kestrow needs the full path of a folder on your computer</translation>
    </message>
    <message>
        <source>新建方案</source>
        <translation>New Project</translation>
    </message>
</context>
<context>
    <name>ks::TdlgOptions</name>
    <message>
        <source>确定(&amp;O)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>取消(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Kestrow 选项</source>
        <translation>Kestrow Options</translation>
    </message>
    <message>
        <source>常规设置 </source>
        <translation>General settings </translation>
    </message>
    <message>
        <source>在每个保存的 Web 页内都插入页面信息</source>
        <translation>Insert page information into every saved web page</translation>
    </message>
    <message>
        <source>在任务结束时显示汇总</source>
        <translation>Show the summary when a project finishes</translation>
    </message>
    <message>
        <source>任务结束时发声</source>
        <translation>Play a sound when a project finishes</translation>
    </message>
    <message>
        <source>从起始页开始 Kestrow</source>
        <translation>Start Kestrow with the start page</translation>
    </message>
    <message>
        <source>性能设置</source>
        <translation>Performance settings</translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation>milliseconds</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>保存任务每:</source>
        <translation>Save the project every:</translation>
    </message>
    <message>
        <source>下载之间的延迟:</source>
        <translation>Delay between downloads:</translation>
    </message>
    <message>
        <source>分析速度:</source>
        <translation>Parsing speed:</translation>
    </message>
    <message>
        <source>代理标识</source>
        <translation>User agent</translation>
    </message>
    <message>
        <source>缩进 Kestrow 当:</source>
        <translation>Identify Kestrow as:</translation>
    </message>
    <message>
        <source>代理服务器: </source>
        <translation>Proxy server: </translation>
    </message>
    <message>
        <source>使用代理服务器连接互联网</source>
        <translation>Use a proxy server to connect to the Internet</translation>
    </message>
    <message>
        <source>地址:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>端口：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>认证 (如果代理服务器需要密码):</source>
        <translation>Authentication (if the proxy server needs a password):</translation>
    </message>
    <message>
        <source>用户名:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>口令：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>我的网站默认文件夹: </source>
        <translation>Default folder for my websites: </translation>
    </message>
    <message>
        <source>为你的个人内部网站指定一个默认文件夹</source>
        <translation>Choose a default folder for your downloaded websites</translation>
    </message>
    <message>
        <source>常规设置</source>
        <translation>General</translation>
    </message>
    <message>
        <source>性能</source>
        <translation>Performance</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>代理服务器</source>
        <translation>Proxy server</translation>
    </message>
    <message>
        <source>默认文件夹</source>
        <translation>Default folder</translation>
    </message>
    <message>
        <source>浏览文件夹</source>
        <translation>Browse for Folder</translation>
    </message>
    <message>
        <source>匿名</source>
        <translation>Anonymous</translation>
    </message>
    <message>
        <source>传输速度持续低于此值达到空闲超时的时长时, 结束该传输 (0: 仅在完全没有数据时结束)</source>
        <translation>A transfer that stays below this speed for the idle time-out is ended (0: only when no data arrives at all)</translation>
    </message>
    <message>
        <source>一次传输最多可用的时间 (0: 不限)</source>
        <translation>The longest one transfer may take (0: no limit)</translation>
    </message>
    <message>
        <source>低速限制:</source>
        <translation>Low-speed limit:</translation>
    </message>
    <message>
        <source>字节/秒</source>
        <translation>bytes/s</translation>
    </message>
    <message>
        <source>传输时间上限:</source>
        <translation>Transfer time limit:</translation>
    </message>
</context>
<context>
    <name>ks::TdlgPageSaverProject</name>
    <message>
        <source>新建网页保存方案</source>
        <translation>New Page-Saver Project</translation>
    </message>
    <message>
        <source>添加到页面保存方案</source>
        <translation>Add to Page-Saver Project</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>选择一个文件夹</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>按显示的样子保存网页（脚本运行之后的内容）</source>
        <translation>Save pages as displayed (after their scripts have run)</translation>
    </message>
    <message>
        <source>方案名称:</source>
        <translation>Project name:</translation>
    </message>
    <message>
        <source>保存到:</source>
        <translation>Save to:</translation>
    </message>
    <message>
        <source>总的字节:</source>
        <translation>Total bytes:</translation>
    </message>
    <message>
        <source>总的文件:</source>
        <translation>Total files:</translation>
    </message>
    <message>
        <source>浏览文件夹</source>
        <translation>Browse for Folder</translation>
    </message>
    <message>
        <source>无法打开项目文件：%1</source>
        <translation>Cannot open the project file: %1</translation>
    </message>
    <message>
        <source>一个有效的文件夹是必须的</source>
        <translation>A valid folder is required</translation>
    </message>
    <message>
        <source>正在放弃...</source>
        <translation>Relinking...</translation>
    </message>
    <message>
        <source>没有保存：只保存网页 (http, https)</source>
        <translation>Not saved: only web pages (http, https) are saved</translation>
    </message>
    <message>
        <source>没有保存：页面在 %1 秒内没有载入完</source>
        <translation>Not saved: the page did not finish loading within %1 seconds</translation>
    </message>
    <message>
        <source>没有保存：页面无法载入（服务器没有回答，或者拒绝了它）</source>
        <translation>Not saved: the page could not be loaded (the server did not answer, or refused it)</translation>
    </message>
    <message>
        <source>没有保存：%1</source>
        <translation>Not saved: %1</translation>
    </message>
    <message>
        <source>没有保存：无法下载页面</source>
        <translation>Not saved: the page could not be downloaded</translation>
    </message>
    <message>
        <source>没有保存：已取消</source>
        <translation>Not saved: cancelled</translation>
    </message>
    <message>
        <source>有 %1 个页面没有保存，原因列在下面。</source>
        <translation>%1 page(s) were not saved; the reasons are listed below.</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ks::TdlgProgress</name>
    <message>
        <source>进程</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>% 完成</source>
        <translation>% complete</translation>
    </message>
</context>
<context>
    <name>ks::TdlgProjectStartPage</name>
    <message>
        <source>使用最初保存的页面方案</source>
        <translation>Use the first page saved by the project</translation>
    </message>
    <message>
        <source>使用下列页</source>
        <translation>Use the following page</translation>
    </message>
    <message>
        <source>创建和使用一个简单 TOC 页</source>
        <translation>Create and use a simple table of contents page</translation>
    </message>
    <message>
        <source>创建和使用一个框架 TOC 页</source>
        <translation>Create and use a framed table of contents page</translation>
    </message>
    <message>
        <source>下一步 &gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>选择/创建一个起始页: </source>
        <translation>Choose or create a start page: </translation>
    </message>
    <message>
        <source>创建一个 Autorun.inf 文件</source>
        <translation>Create an Autorun.inf file</translation>
    </message>
    <message>
        <source>起始页必须在方案保存到文件夹之内</source>
        <translation>The start page must be inside the project&apos;s save-to folder</translation>
    </message>
    <message>
        <source>设置方案起始页</source>
        <translation>Set Project Start Page</translation>
    </message>
</context>
<context>
    <name>ks::TdlgSchedule</name>
    <message>
        <source>星期一</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>星期日</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>不计划 </source>
        <translation>Not scheduled </translation>
    </message>
    <message>
        <source>在</source>
        <translation>Once at</translation>
    </message>
    <message>
        <source>每</source>
        <translation>Every</translation>
    </message>
    <message>
        <source>每天在</source>
        <translation>Daily at</translation>
    </message>
    <message>
        <source>每周在</source>
        <translation>Weekly at</translation>
    </message>
    <message>
        <source>小时</source>
        <translation>hours</translation>
    </message>
    <message>
        <source>分钟</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>计划:</source>
        <translation>Schedule:</translation>
    </message>
    <message>
        <source>下一步运行:</source>
        <translation>Next run:</translation>
    </message>
    <message>
        <source>确定(&amp;O)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>取消(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>不预定</source>
        <translation>Not scheduled</translation>
    </message>
    <message>
        <source> 运行一次在: </source>
        <translation> Run once at: </translation>
    </message>
    <message>
        <source> 运行每: %1小时%2分钟</source>
        <translation> Run every: %1 h %2 min</translation>
    </message>
    <message>
        <source> 运行每天在: </source>
        <translation> Run daily at: </translation>
    </message>
    <message>
        <source> 运行每: </source>
        <translation> Run every: </translation>
    </message>
    <message>
        <source> 运行每周在: </source>
        <translation> Run weekly at: </translation>
    </message>
    <message>
        <source> 下一次运行: </source>
        <translation> Next run: </translation>
    </message>
    <message>
        <source>每周计划必须只少选定某一天</source>
        <translation>A weekly schedule needs at least one day</translation>
    </message>
    <message>
        <source>计划间隔不能是 0 小时 0 分钟</source>
        <translation>The interval cannot be 0 hours 0 minutes</translation>
    </message>
    <message>
        <source>计划方案</source>
        <translation>Schedule Project</translation>
    </message>
</context>
<context>
    <name>ks::TemplateNames</name>
    <message>
        <source>整个网站</source>
        <translation>Whole site</translation>
    </message>
    <message>
        <source>完整站点</source>
        <translation>Complete site</translation>
    </message>
    <message>
        <source>仅本站文件</source>
        <translation>Files of this site only</translation>
    </message>
    <message>
        <source>仅网页</source>
        <translation>Web pages only</translation>
    </message>
    <message>
        <source>不含广告和统计</source>
        <translation>Without ads and trackers</translation>
    </message>
    <message>
        <source>当前目录</source>
        <translation>Current folder</translation>
    </message>
    <message>
        <source>这个目录和子目录</source>
        <translation>This folder and its subfolders</translation>
    </message>
    <message>
        <source>网页和文件都在这个目录内</source>
        <translation>Pages and files in this folder</translation>
    </message>
    <message>
        <source>按层数</source>
        <translation>By link levels</translation>
    </message>
    <message>
        <source>只有这个网页</source>
        <translation>This page only</translation>
    </message>
    <message>
        <source>这个网页和 1 层</source>
        <translation>This page and 1 level</translation>
    </message>
    <message>
        <source>这个网页和 2 层</source>
        <translation>This page and 2 levels</translation>
    </message>
    <message>
        <source>所有站点 &gt; 1 层</source>
        <translation>Any site &gt; 1 level</translation>
    </message>
    <message>
        <source>媒体和文件</source>
        <translation>Media and files</translation>
    </message>
    <message>
        <source>只有图片</source>
        <translation>Pictures only</translation>
    </message>
    <message>
        <source>文档</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>音频和视频</source>
        <translation>Audio and video</translation>
    </message>
    <message>
        <source>压缩包和程序</source>
        <translation>Archives and programs</translation>
    </message>
    <message>
        <source>下载起始网址所在站点的全部网页（在当前站点内，所有层），以及这些网页用到的图片、样式表、脚本和其他文件，不论这些文件放在哪个站点上。</source>
        <translation>Downloads every page of the start address&apos;s site (within the site, all levels), with the pictures, style sheets, scripts and other files these pages use, wherever those files are stored.</translation>
    </message>
    <message>
        <source>下载起始网址所在站点的全部网页；图片和其他文件也只从这个站点下载，不下载放在其他站点上的文件。</source>
        <translation>Downloads every page of the start address&apos;s site; pictures and other files are downloaded from this site only, never from other sites.</translation>
    </message>
    <message>
        <source>只下载站点的网页（包括样式表和脚本），不下载图片、音频、视频、文档和其他文件。适合只保存文字内容。</source>
        <translation>Downloads only the site&apos;s pages (with their style sheets and scripts), no pictures, audio, video, documents or other files. Good for keeping just the text.</translation>
    </message>
    <message>
        <source>下载整个站点，但跳过常见的广告和访问统计网址；也不跟随注销（logout、logoff）链接，以免下载途中退出登录。</source>
        <translation>Downloads the whole site but skips common advertising and tracking addresses; it does not follow log-out links either, so the download stays logged in.</translation>
    </message>
    <message>
        <source>只下载起始网址所在目录（在当前目录内）及其子目录中的网页，以及这些网页用到的图片和其他文件。适合下载站点中的一个栏目或一本在线手册。</source>
        <translation>Downloads only the pages in the start address&apos;s folder and its subfolders, with the pictures and other files they use. Good for one section of a site or an online manual.</translation>
    </message>
    <message>
        <source>网页和图片等文件都只从起始网址所在的目录及其子目录下载，不下载这个目录以外的任何文件。</source>
        <translation>Downloads pages, pictures and other files only from the start address&apos;s folder and its subfolders; nothing outside that folder.</translation>
    </message>
    <message>
        <source>只下载这个网页，以及显示它所需的图片、样式表和脚本，不跟随任何链接。</source>
        <translation>Downloads only this page, with the pictures, style sheets and scripts it needs to display; no links are followed.</translation>
    </message>
    <message>
        <source>下载这个网页和它链接到的本站网页（一层），以及这些网页中的图片和其他文件。</source>
        <translation>Downloads this page and the pages of the same site it links to (one level), with the pictures and other files of these pages.</translation>
    </message>
    <message>
        <source>下载这个网页和本站内两层以内的链接网页，以及这些网页中的图片和其他文件。</source>
        <translation>Downloads this page and the linked pages of the same site up to two levels deep, with the pictures and other files of these pages.</translation>
    </message>
    <message>
        <source>下载这个网页和它链接到的所有网页（也包括其他站点上的网页），只跟随一层链接，以及这些网页中的图片和其他文件。</source>
        <translation>Downloads this page and every page it links to (on other sites too), following one level of links, with the pictures and other files of these pages.</translation>
    </message>
    <message>
        <source>在整个站点中查找并下载图片，不下载音频、视频、文档等其他文件。为了找到图片，站点的网页也会被下载。</source>
        <translation>Finds and downloads the pictures of the whole site, no audio, video, documents or other files. The site&apos;s pages are downloaded too, to find the pictures.</translation>
    </message>
    <message>
        <source>在整个站点中查找并下载 PDF、Word、Excel、PowerPoint 和其他文档。为了找到文档，站点的网页也会被下载。</source>
        <translation>Finds and downloads the PDF, Word, Excel, PowerPoint and other documents of the whole site. The site&apos;s pages are downloaded too, to find the documents.</translation>
    </message>
    <message>
        <source>在整个站点中查找并下载音频和视频文件。为了找到这些文件，站点的网页也会被下载。</source>
        <translation>Finds and downloads the audio and video files of the whole site. The site&apos;s pages are downloaded too, to find these files.</translation>
    </message>
    <message>
        <source>在整个站点中查找并下载压缩包、安装程序和光盘映像。为了找到这些文件，站点的网页也会被下载。</source>
        <translation>Finds and downloads the archives, installers and disc images of the whole site. The site&apos;s pages are downloaded too, to find these files.</translation>
    </message>
</context>
<context>
    <name>ks::TformExplore</name>
    <message>
        <source>标记为下载</source>
        <translation>Mark for Download</translation>
    </message>
    <message>
        <source>选定</source>
        <translation>Selected</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>所有错误</source>
        <translation>All Errors</translation>
    </message>
    <message>
        <source>取消所有标记</source>
        <translation>All Unmarked</translation>
    </message>
    <message>
        <source>标记为更新</source>
        <translation>Mark for Update</translation>
    </message>
    <message>
        <source>取消标记</source>
        <translation>Unmark</translation>
    </message>
    <message>
        <source>浏览(&amp;B)</source>
        <translation>&amp;Browse</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>网址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>参考</source>
        <translation>Referrer</translation>
    </message>
</context>
<context>
    <name>ks::TformURLList</name>
    <message>
        <source>浏览时把网页加入这个列表：点击“当前页网址”或“获得所有链接”，创建网址序列，或者把链接拖到这里。然后用下面的按钮把它们保存到方案中。</source>
        <translation>Gather pages here while you browse: click &quot;Current Page Address&quot; or &quot;Get All Links&quot;, create an address series, or drag links here. Then save them to a project with the buttons below.</translation>
    </message>
    <message>
        <source>当前页网址</source>
        <translation>Current Page Address</translation>
    </message>
    <message>
        <source>获得所有链接</source>
        <translation>Get All Links</translation>
    </message>
    <message>
        <source>创建网址序列</source>
        <translation>Create Address Series</translation>
    </message>
    <message>
        <source>清除所有</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>网址</source>
        <translation>Address</translation>
    </message>
</context>
<context>
    <name>ks::TframeBrowser</name>
    <message>
        <source>剪贴板中没有 HTML。请在网页浏览器中选中并复制网页的一部分，然后再试。</source>
        <translation>There is no HTML on the clipboard. Select and copy part of a page in a web browser, then try again.</translation>
    </message>
</context>
<context>
    <name>ks::TframeBrowserDesignmodeTools</name>
    <message>
        <source>粗体</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>下划线</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>删除线</source>
        <translation>Strikethrough</translation>
    </message>
    <message>
        <source>左对齐</source>
        <translation>Align Left</translation>
    </message>
    <message>
        <source>居中对齐</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>右对齐</source>
        <translation>Align Right</translation>
    </message>
    <message>
        <source>编号列表</source>
        <translation>Numbered List</translation>
    </message>
    <message>
        <source>子弹列表</source>
        <translation>Bulleted List</translation>
    </message>
    <message>
        <source>外移</source>
        <translation>Decrease Indent</translation>
    </message>
    <message>
        <source>缩进</source>
        <translation>Increase Indent</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>撤消</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重复</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>插入图像</source>
        <translation>Insert Image</translation>
    </message>
    <message>
        <source>水平线</source>
        <translation>Horizontal Line</translation>
    </message>
    <message>
        <source>文本颜色</source>
        <translation>Text Color</translation>
    </message>
    <message>
        <source>高亮</source>
        <translation>Highlight</translation>
    </message>
    <message>
        <source>插入链接</source>
        <translation>Insert Link</translation>
    </message>
</context>
<context>
    <name>ks::TframeBrowserToolbar</name>
    <message>
        <source>自定义...</source>
        <translation>Customize...</translation>
    </message>
</context>
<context>
    <name>ks::TframeConnections</name>
    <message>
        <source>连接数:</source>
        <translation>Connections:</translation>
    </message>
    <message>
        <source>下载优先权:</source>
        <translation>Download priority:</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>媒体</source>
        <translation>Media</translation>
    </message>
</context>
<context>
    <name>ks::TframePageLinks</name>
    <message>
        <source>文件名</source>
        <translation>File Name</translation>
    </message>
    <message>
        <source>链接文本</source>
        <translation>Link text</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>标记</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>网址</source>
        <translation>Address</translation>
    </message>
</context>
<context>
    <name>ks::TframeProgressGraph</name>
    <message>
        <source>传送速度</source>
        <translation>Transfer rate</translation>
    </message>
    <message>
        <source>总的字节传送</source>
        <translation>Total bytes transferred</translation>
    </message>
</context>
<context>
    <name>ks::TframeWBThumb</name>
    <message>
        <source>正在打开...</source>
        <translation>Opening...</translation>
    </message>
    <message>
        <source>已打开</source>
        <translation>Opened</translation>
    </message>
    <message>
        <source>正在保存...</source>
        <translation>Saving...</translation>
    </message>
    <message>
        <source>已保存</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>Failed</translation>
    </message>
</context>
</TS>
