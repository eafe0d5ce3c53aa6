<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Color</name>
    <message>
        <source>clBlack</source>
        <translation>Negro</translation>
    </message>
    <message>
        <source>clMaroon</source>
        <translation>Granate</translation>
    </message>
    <message>
        <source>clGreen</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>clOlive</source>
        <translation>Oliva</translation>
    </message>
    <message>
        <source>clNavy</source>
        <translation>Azul marino</translation>
    </message>
    <message>
        <source>clPurple</source>
        <translation>Púrpura</translation>
    </message>
    <message>
        <source>clTeal</source>
        <translation>Verde azulado</translation>
    </message>
    <message>
        <source>clGray</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>clSilver</source>
        <translation>Plata</translation>
    </message>
    <message>
        <source>clRed</source>
        <translation>Rojo</translation>
    </message>
    <message>
        <source>clLime</source>
        <translation>Lima</translation>
    </message>
    <message>
        <source>clYellow</source>
        <translation>Amarillo</translation>
    </message>
    <message>
        <source>clBlue</source>
        <translation>Azul</translation>
    </message>
    <message>
        <source>clFuchsia</source>
        <translation>Fucsia</translation>
    </message>
    <message>
        <source>clAqua</source>
        <translation>Cian</translation>
    </message>
    <message>
        <source>clWhite</source>
        <translation>Blanco</translation>
    </message>
    <message>
        <source>clScrollBar</source>
        <translation>Barra de desplazamiento</translation>
    </message>
    <message>
        <source>clBackground</source>
        <translation>Escritorio</translation>
    </message>
    <message>
        <source>clActiveCaption</source>
        <translation>Título activo</translation>
    </message>
    <message>
        <source>clInactiveCaption</source>
        <translation>Título inactivo</translation>
    </message>
    <message>
        <source>clMenu</source>
        <translation>Menú</translation>
    </message>
    <message>
        <source>clWindow</source>
        <translation>Ventana</translation>
    </message>
    <message>
        <source>clWindowFrame</source>
        <translation>Marco de ventana</translation>
    </message>
    <message>
        <source>clMenuText</source>
        <translation>Texto de menú</translation>
    </message>
    <message>
        <source>clWindowText</source>
        <translation>Texto de ventana</translation>
    </message>
    <message>
        <source>clCaptionText</source>
        <translation>Texto de título</translation>
    </message>
    <message>
        <source>clActiveBorder</source>
        <translation>Borde activo</translation>
    </message>
    <message>
        <source>clInactiveBorder</source>
        <translation>Borde inactivo</translation>
    </message>
    <message>
        <source>clAppWorkSpace</source>
        <translation>Área de trabajo</translation>
    </message>
    <message>
        <source>clHighlight</source>
        <translation>Resaltado</translation>
    </message>
    <message>
        <source>clHighlightText</source>
        <translation>Texto resaltado</translation>
    </message>
    <message>
        <source>clBtnFace</source>
        <translation>Cara de botón</translation>
    </message>
    <message>
        <source>clBtnShadow</source>
        <translation>Sombra de botón</translation>
    </message>
    <message>
        <source>clGrayText</source>
        <translation>Texto gris</translation>
    </message>
    <message>
        <source>clBtnText</source>
        <translation>Texto de botón</translation>
    </message>
    <message>
        <source>clInactiveCaptionText</source>
        <translation>Texto de título inactivo</translation>
    </message>
    <message>
        <source>clBtnHighlight</source>
        <translation>Brillo de botón</translation>
    </message>
    <message>
        <source>cl3DDkShadow</source>
        <translation>Sombra oscura 3D</translation>
    </message>
    <message>
        <source>cl3DLight</source>
        <translation>Luz 3D</translation>
    </message>
    <message>
        <source>clInfoText</source>
        <translation>Texto de sugerencia</translation>
    </message>
    <message>
        <source>clInfoBk</source>
        <translation>Fondo de sugerencia</translation>
    </message>
    <message>
        <source>clNone</source>
        <translation>Ninguno</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>Exception</name>
    <message>
        <source>Cannot delete file %1</source>
        <translation>No se puede eliminar el archivo %1</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>No se puede crear el archivo %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>«%1» no es un valor entero válido</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>No se puede escribir en %1</translation>
    </message>
    <message>
        <source>Invalid argument to date encode</source>
        <translation>Argumento no válido para formar la fecha</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>No se puede abrir el archivo %1</translation>
    </message>
    <message>
        <source>Not enough timers available</source>
        <translation>No hay suficientes temporizadores disponibles</translation>
    </message>
    <message>
        <source>Cannot create file %1; the text it held is kept in %2</source>
        <translation>No se puede crear el archivo %1; el texto que contenía se conserva en %2</translation>
    </message>
</context>
<context>
    <name>FontChooser</name>
    <message>
        <source>Font</source>
        <translation>Tipo de letra</translation>
    </message>
    <message>
        <source>&amp;Color:</source>
        <translation>&amp;Color:</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Exception %1 in module %2.
%3.</source>
        <translation>Excepción %1 en el módulo %2.
%3.</translation>
    </message>
    <message>
        <source>Application Error</source>
        <translation>Error de la aplicación</translation>
    </message>
</context>
<context>
    <name>TCalendar</name>
    <message>
        <source>Sun</source>
        <translation>dom</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>lun</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>mar</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>mié</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>jue</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>vie</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>sáb</translation>
    </message>
</context>
<context>
    <name>TSpinEdit</name>
    <message>
        <source>Up and Down step it</source>
        <translation>Las flechas arriba y abajo lo cambian</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Arriba</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Abajo</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Program and version</source>
        <translation>Programa y versión</translation>
    </message>
    <message>
        <source>Release date</source>
        <translation>Fecha de publicación</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>User guide</source>
        <translation>Guía del usuario</translation>
    </message>
    <message>
        <source>Quillday 97 v%1</source>
        <translation>Quillday 97 v%1</translation>
    </message>
    <message>
        <source>26 April 1997</source>
        <translation>26 de abril de 1997</translation>
    </message>
</context>
<context>
    <name>TfrmCal</name>
    <message>
        <source>Calendar</source>
        <translation>Calendario</translation>
    </message>
    <message>
        <source>Jan</source>
        <translation>Ene</translation>
    </message>
    <message>
        <source>Feb</source>
        <translation>Feb</translation>
    </message>
    <message>
        <source>Mar</source>
        <translation>Mar</translation>
    </message>
    <message>
        <source>Apr</source>
        <translation>Abr</translation>
    </message>
    <message>
        <source>May</source>
        <translation>May</translation>
    </message>
    <message>
        <source>Jun</source>
        <translation>Jun</translation>
    </message>
    <message>
        <source>Jul</source>
        <translation>Jul</translation>
    </message>
    <message>
        <source>Aug</source>
        <translation>Ago</translation>
    </message>
    <message>
        <source>Sep</source>
        <translation>Sep</translation>
    </message>
    <message>
        <source>Oct</source>
        <translation>Oct</translation>
    </message>
    <message>
        <source>Nov</source>
        <translation>Nov</translation>
    </message>
    <message>
        <source>Dec</source>
        <translation>Dic</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mes</translation>
    </message>
    <message>
        <source>Year and Today</source>
        <translation>Año y Hoy</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Año</translation>
    </message>
    <message>
        <source>&amp;Today</source>
        <translation>&amp;Hoy</translation>
    </message>
    <message>
        <source>Show today&apos;s verse</source>
        <translation>Mostrar el versículo de hoy</translation>
    </message>
    <message>
        <source>%1 shows today&apos;s date and verse.</source>
        <translation>%1 muestra la fecha y el versículo de hoy.</translation>
    </message>
</context>
<context>
    <name>TfrmEdit</name>
    <message>
        <source>Text Editor - %1</source>
        <translation>Editor de texto - %1</translation>
    </message>
    <message>
        <source>Text Editor</source>
        <translation>Editor de texto</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Barra de menús</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Guardar &amp;como...</translation>
    </message>
    <message>
        <source>Set As &amp;Default</source>
        <translation>Establecer como &amp;predeterminado</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>C&amp;errar</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edición</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Pegar</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>Select A&amp;ll</source>
        <translation>Seleccionar t&amp;odo</translation>
    </message>
    <message>
        <source>Select &amp;None</source>
        <translation>Seleccionar &amp;nada</translation>
    </message>
    <message>
        <source>Unsaved changes to %1 were kept in %2 when the program was ended. Restore them?</source>
        <translation>Los cambios sin guardar de %1 se conservaron en %2 cuando se terminó el programa. ¿Desea recuperarlos?</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>¿Desea guardar los cambios de %1?</translation>
    </message>
    <message>
        <source>%1 was changed by another program since it was opened. Save anyway?</source>
        <translation>Otro programa ha modificado %1 desde que se abrió. ¿Desea guardarlo de todos modos?</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Archivos de texto (*.txt)</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Todos los archivos (*.*)</translation>
    </message>
    <message>
        <source>%1 cannot be followed to the file that was opened (%2). Save anyway?</source>
        <translation>No se puede seguir %1 hasta el archivo que se abrió (%2). ¿Desea guardarlo de todos modos?</translation>
    </message>
    <message>
        <source>%1 now leads to %2, not to the file that was opened. Save anyway?</source>
        <translation>%1 lleva ahora a %2, no al archivo que se abrió. ¿Desea guardarlo de todos modos?</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Verse</source>
        <translation>Versículo</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mes</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Día</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Año</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menú</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>O&amp;ptions...</source>
        <translation>&amp;Opciones...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Verse</source>
        <translation>&amp;Versículo</translation>
    </message>
    <message>
        <source>&amp;Today</source>
        <translation>&amp;Hoy</translation>
    </message>
    <message>
        <source>&amp;Calendar</source>
        <translation>&amp;Calendario</translation>
    </message>
    <message>
        <source>&amp;Edit Verses...</source>
        <translation>&amp;Editar versículos...</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>A&amp;cerca de</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Acerca de...</translation>
    </message>
    <message>
        <source>January</source>
        <translation>Enero</translation>
    </message>
    <message>
        <source>February</source>
        <translation>Febrero</translation>
    </message>
    <message>
        <source>March</source>
        <translation>Marzo</translation>
    </message>
    <message>
        <source>April</source>
        <translation>Abril</translation>
    </message>
    <message>
        <source>May</source>
        <translation>Mayo</translation>
    </message>
    <message>
        <source>June</source>
        <translation>Junio</translation>
    </message>
    <message>
        <source>July</source>
        <translation>Julio</translation>
    </message>
    <message>
        <source>August</source>
        <translation>Agosto</translation>
    </message>
    <message>
        <source>September</source>
        <translation>Septiembre</translation>
    </message>
    <message>
        <source>October</source>
        <translation>Octubre</translation>
    </message>
    <message>
        <source>November</source>
        <translation>Noviembre</translation>
    </message>
    <message>
        <source>December</source>
        <translation>Diciembre</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>TfrmOptions</name>
    <message>
        <source>%1 pt</source>
        <translation>%1 pt</translation>
    </message>
    <message>
        <source>bold</source>
        <translation>negrita</translation>
    </message>
    <message>
        <source>italic</source>
        <translation>cursiva</translation>
    </message>
    <message>
        <source>underline</source>
        <translation>subrayado</translation>
    </message>
    <message>
        <source>strikeout</source>
        <translation>tachado</translation>
    </message>
    <message>
        <source>%1 on %2</source>
        <translation>%1 sobre %2</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Muestra</translation>
    </message>
    <message>
        <source>Main display</source>
        <translation>Vista principal</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>Main Font</source>
        <translation>Letra principal</translation>
    </message>
    <message>
        <source>Editor Font</source>
        <translation>Letra del editor</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Main display color</source>
        <translation>Color de la vista principal</translation>
    </message>
    <message>
        <source>Editor color</source>
        <translation>Color del editor</translation>
    </message>
    <message>
        <source>Save Settings On Exit</source>
        <translation>Guardar al salir</translation>
    </message>
    <message>
        <source>Save Settings Now</source>
        <translation>Guardar ajustes ahora</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Start At Log-On</source>
        <translation>Iniciar con la sesión</translation>
    </message>
</context>
<context>
    <name>VerseCheck</name>
    <message>
        <source>LF without CR: lines %1-%2 read as one line, since only CR ends a line</source>
        <translation>LF sin CR: las líneas %1-%2 se leen como una sola, porque solo CR termina una línea</translation>
    </message>
    <message>
        <source>%1 is never found: on the first line a key must begin at the first byte, and %2 byte stands in front of it</source>
        <translation>%1 no se encuentra nunca: en la primera línea una clave debe empezar en el primer byte, y delante tiene %2 byte</translation>
    </message>
    <message>
        <source>%1 is never found: on the first line a key must begin at the first byte, and %2 bytes stand in front of it (a byte-order mark)</source>
        <translation>%1 no se encuentra nunca: en la primera línea una clave debe empezar en el primer byte, y delante tiene %2 bytes (una marca de orden de bytes)</translation>
    </message>
    <message>
        <source>%1 is never found: on the first line a key must begin at the first byte, and %2 bytes stand in front of it</source>
        <translation>%1 no se encuentra nunca: en la primera línea una clave debe empezar en el primer byte, y delante tiene %2 bytes</translation>
    </message>
    <message>
        <source>the indented [end] right after the key line of %1 is verse text: the first verse line is taken as stored, so the verse runs on</source>
        <translation>el [end] sangrado justo después de la línea de la clave %1 es texto del versículo: la primera línea del versículo se toma tal como está guardada, así que el versículo continúa</translation>
    </message>
    <message>
        <source>%1 does not end the verse of %2: the end line is exactly &quot;[end]&quot;, in lower case with nothing after it</source>
        <translation>%1 no termina el versículo de %2: la línea final es exactamente «[end]», en minúsculas y sin nada detrás</translation>
    </message>
    <message>
        <source>%1 lies inside the verse of %2 (line %3), which has no [end] before it: that verse shows this line and those after it</source>
        <translation>%1 está dentro del versículo de %2 (línea %3), que no tiene [end] antes: ese versículo muestra esta línea y las siguientes</translation>
    </message>
    <message>
        <source>%1 never matches: nothing may follow the &quot;]&quot; of a key, not even a blank</source>
        <translation>%1 no coincide nunca: nada puede seguir al «]» de una clave, ni siquiera un espacio</translation>
    </message>
    <message>
        <source>%1 never matches: nothing may follow the &quot;]&quot; of a key</source>
        <translation>%1 no coincide nunca: nada puede seguir al «]» de una clave</translation>
    </message>
    <message>
        <source>%1 never matches: a key has four digits, the month and the day (MMDD)</source>
        <translation>%1 no coincide nunca: una clave tiene cuatro cifras, el mes y el día (MMDD)</translation>
    </message>
    <message>
        <source>%1 never matches: there is no month %2</source>
        <translation>%1 no coincide nunca: no existe el mes %2</translation>
    </message>
    <message>
        <source>%1 never matches: month %2 has no day %3</source>
        <translation>%1 no coincide nunca: el mes %2 no tiene día %3</translation>
    </message>
    <message>
        <source>duplicate key %1: this section is never shown; the one at line %2 wins</source>
        <translation>clave repetida %1: esta sección no se muestra nunca; vale la de la línea %2</translation>
    </message>
    <message>
        <source>the verse of %1 (line %2) has no [end]: it runs to the end of the text</source>
        <translation>el versículo de %1 (línea %2) no tiene [end]: llega hasta el final del texto</translation>
    </message>
    <message>
        <source>a Ctrl-Z byte (0x1A) ends the text here: nothing after it is read</source>
        <translation>un byte Ctrl-Z (0x1A) termina aquí el texto: no se lee nada de lo que sigue</translation>
    </message>
    <message>
        <source>no verse for: %1</source>
        <translation>sin versículo: %1</translation>
    </message>
</context>
<context>
    <name>VerseTool</name>
    <message>
        <source>Usage: quillday97-verse [MMDD]
  or:  quillday97-verse FILE [MMDD | KEYLINE]
  or:  quillday97-verse --check [FILE]
</source>
        <translation>Uso: quillday97-verse [MMDD]
  o:  quillday97-verse ARCHIVO [MMDD | LÍNEA]
  o:  quillday97-verse --check [ARCHIVO]
</translation>
    </message>
    <message>
        <source>Print the verse of a day from a Quillday97 verse file, or check the file.

Without FILE the verse file is the one the Quillday97 window shows: the
VerseName of Quillday97.ini in $XDG_CONFIG_HOME (~/.config), taken in
$XDG_DATA_HOME/Quillday97 (~/.local/share/Quillday97) when it names no folder.
Until the window&apos;s first start copies Verse.txt there, it is the bundled file
the window would copy: the Reina-Valera 1909 in Spanish (LC_ALL, LC_MESSAGES,
LANG, LANGUAGE), else the King James Version.
Without a day it prints today&apos;s verse, so a shell&apos;s login file can show it.

  MMDD       the day: month and day of the month, two digits each (0229)
  KEYLINE    any other text: the line whose verse is printed, such as [0229]
  --check    tell why days would show blank, one finding a line as
             FILE:LINE: text, then a summary
  --help     display this help and exit
  --version  output version information and exit

Exit status: 0 when the verse is printed (a day without one prints an empty
line) or the check finds nothing; 1 when the check finds something, or when
your own verse file cannot be read; 2 for wrong arguments, or when the file
to check cannot be read.
</source>
        <translation>Muestra el versículo de un día de un archivo de versículos de Quillday97, o
comprueba el archivo.

Sin ARCHIVO, el archivo de versículos es el que muestra la ventana de Quillday97:
el VerseName de Quillday97.ini en $XDG_CONFIG_HOME (~/.config), tomado en
$XDG_DATA_HOME/Quillday97 (~/.local/share/Quillday97) cuando no indica carpeta.
Hasta que el primer inicio de la ventana copia allí Verse.txt, es el archivo
incluido que la ventana copiaría: la Reina-Valera 1909 en español (LC_ALL,
LC_MESSAGES, LANG, LANGUAGE); si no, la King James Version.
Sin día muestra el versículo de hoy, para que el archivo de inicio de sesión
de un intérprete de órdenes pueda mostrarlo.

  MMDD       el día: mes y día del mes, dos cifras cada uno (0229)
  LÍNEA      cualquier otro texto: la línea cuyo versículo se muestra, como [0229]
  --check    indica por qué unos días se verían en blanco, un hallazgo por línea
             como ARCHIVO:LÍNEA: texto, y después un resumen
  --help     muestra esta ayuda y termina
  --version  muestra la versión y termina

Estado de salida: 0 cuando se muestra el versículo (un día sin versículo muestra
una línea vacía) o la comprobación no encuentra nada; 1 cuando la comprobación
encuentra algo, o cuando no se puede leer su propio archivo de versículos; 2 si
los argumentos son incorrectos, o si no se puede leer el archivo que se comprueba.
</translation>
    </message>
    <message>
        <source>quillday97-verse: %1 names no verse file
</source>
        <translation>quillday97-verse: %1 no indica ningún archivo de versículos
</translation>
    </message>
    <message>
        <source>quillday97-verse: cannot read %1: %2
</source>
        <translation>quillday97-verse: no se puede leer %1: %2
</translation>
    </message>
    <message>
        <source>quillday97-verse: cannot read %1
</source>
        <translation>quillday97-verse: no se puede leer %1
</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 day</source>
        <translation>%1 día</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 días</translation>
    </message>
    <message>
        <source>%1 problem</source>
        <translation>%1 problema</translation>
    </message>
    <message>
        <source>%1 problems</source>
        <translation>%1 problemas</translation>
    </message>
    <message>
        <source>quillday97-verse: unknown option &apos;%1&apos;; try &apos;quillday97-verse --help&apos;
</source>
        <translation>quillday97-verse: opción desconocida «%1»; pruebe «quillday97-verse --help»
</translation>
    </message>
</context>
</TS>
