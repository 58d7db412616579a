SET SQL DIALECT 3;

/* Catalogue database: product data supplied with the program, opened read-only.
   Column types follow the form in which the program reads each column; columns
   outside the keys are nullable because the rows are loaded from delivered data files. */

CREATE DOMAIN "BOOLEAN" AS SMALLINT CHECK (VALUE IS NULL OR VALUE BETWEEN 0 AND 1);

/* Support configurations 101 to 399. A_NAME holds the eight code letters, A_LFD_BTn the part slots;
   BX/RENAMED_BY, DXn/DYn and QXn/QYn are positions of the input fields on the picture BILD. */
CREATE TABLE ABHGNR (
    A_NR                 INTEGER NOT NULL,
    A_NAME               VARCHAR(8),
    A_BER                VARCHAR(1),
    A_LFD_BT1            INTEGER,
    A_LFD_BT2            INTEGER,
    A_LFD_BT3            INTEGER,
    A_LFD_BT4            INTEGER,
    A_LFD_BT5            INTEGER,
    A_LFD_BT6            INTEGER,
    A_LFD_BT7            INTEGER,
    A_LFD_BT8            INTEGER,
    A_LFD_BT9            INTEGER,
    A_LFD_BT10           INTEGER,
    A_LFD_BT11           INTEGER,
    A_LFD_BT12           INTEGER,
    A_LFD_BT13           INTEGER,
    A_LFD_BT14           INTEGER,
    A_LFD_BT15           INTEGER,
    A_LFD_BT16           INTEGER,
    A_ANZ_D              INTEGER,
    A_ANZ_Q              INTEGER,
    BX                   INTEGER,
    RENAMED_BY           INTEGER,
    DX1                  INTEGER,
    DX2                  INTEGER,
    DX3                  INTEGER,
    DX4                  INTEGER,
    DY1                  INTEGER,
    DY2                  INTEGER,
    DY3                  INTEGER,
    DY4                  INTEGER,
    QX1                  INTEGER,
    QX2                  INTEGER,
    QX3                  INTEGER,
    QX4                  INTEGER,
    QX5                  INTEGER,
    QY1                  INTEGER,
    QY2                  INTEGER,
    QY3                  INTEGER,
    QY4                  INTEGER,
    QY5                  INTEGER,
    BILD                 BLOB SUB_TYPE 0 SEGMENT SIZE 4096,
    OPT_FRAMECLASS       VARCHAR(80),
    STAT_DYN             "BOOLEAN",
    STAT_COLD            "BOOLEAN",
    HORIZONTAL           "BOOLEAN"
);

/* Standard parts, spring and constant hangers. Metric and imperial (_I, _UNC) catalogue columns side by side. */
CREATE TABLE PGSTAT (
    STA_NRN              DOUBLE PRECISION NOT NULL,
    STA_L_NR             VARCHAR(6),
    STA_L_NR_K           VARCHAR(6),
    STA_KBEZ             VARCHAR(4),
    STA_L_NR_I           VARCHAR(6),
    STA_L_NR_K_I         VARCHAR(6),
    STA_KBEZ_I           VARCHAR(4),
    STA_B                SMALLINT,
    STA_B_UNC            SMALLINT,
    STA_GEW              DOUBLE PRECISION,
    STA_GEW_UNC          DOUBLE PRECISION,
    STA_GEW_VER          DOUBLE PRECISION,
    STA_GEW_VER_UNC      DOUBLE PRECISION,
    STA_PL_L             INTEGER,
    STA_PL_H             INTEGER,
    STA_WST              SMALLINT,
    STA_WST_UNC          SMALLINT,
    STA_WST_CN           SMALLINT,
    STA_E                SMALLINT,
    STA_X                SMALLINT,
    STA_ADM              SMALLINT,
    STA_BREITE           SMALLINT,
    STA_BREITE_M         SMALLINT,
    STA_BTL_ZUS          VARCHAR(16),
    STA_SM_TABLE         VARCHAR(80),
    STA_HD_POSSIBLE      "BOOLEAN",
    STA_L_ZUS            SMALLINT,
    STA_L_NR_20          VARCHAR(6),
    STA_L_NR_25          VARCHAR(6),
    STA_L_NR_29          VARCHAR(6)
);

/* Pipe clamps: one row per type, diameter code, temperature class and variant; columns 1 to 5 are the
   load steps. RSL_EXTRA marks clamps of the extended load range, hidden unless the user enables them. */
CREATE TABLE PGRSRSL (
    RSL_NRN              DOUBLE PRECISION NOT NULL,
    RSL_KBEZ             VARCHAR(4),
    RSL_L_NR             VARCHAR(6),
    RSL_L_NR_K           VARCHAR(6),
    RSL_L_NR_CN          VARCHAR(6),
    RSL_WST              SMALLINT,
    RSL_WST_UNC          SMALLINT,
    RSL_WST_CN           SMALLINT,
    RSL_E                INTEGER,
    RSL_LG_VON           SMALLINT,
    RSL_LG_BIS           SMALLINT,
    RSL_HD_POSSIBLE      "BOOLEAN",
    RSL_LG_1             SMALLINT,
    RSL_KRAFT_1          DOUBLE PRECISION,
    RSL_LG_2             SMALLINT,
    RSL_KRAFT_2          DOUBLE PRECISION,
    RSL_LG_3             SMALLINT,
    RSL_KRAFT_3          DOUBLE PRECISION,
    RSL_LG_4             SMALLINT,
    RSL_KRAFT_4          DOUBLE PRECISION,
    RSL_LG_5             SMALLINT,
    RSL_KRAFT_5          DOUBLE PRECISION,
    RSL_GEW_UNC_1        DOUBLE PRECISION,
    RSL_GEW_UNC_2        DOUBLE PRECISION,
    RSL_GEW_UNC_3        DOUBLE PRECISION,
    RSL_GEW_UNC_4        DOUBLE PRECISION,
    RSL_GEW_UNC_5        DOUBLE PRECISION,
    RSL_A_I              SMALLINT,
    RSL_B_I              SMALLINT,
    RSL_GEW_SI_1         DOUBLE PRECISION,
    RSL_GEW_SI_2         DOUBLE PRECISION,
    RSL_GEW_SI_3         DOUBLE PRECISION,
    RSL_GEW_SI_4         DOUBLE PRECISION,
    RSL_GEW_SI_5         DOUBLE PRECISION,
    RSL_A                SMALLINT,
    RSL_B                SMALLINT,
    RSL_KOP_KZ           "BOOLEAN",
    RSL_DAEMM_H          SMALLINT,
    RSL_KRAFT_INT_1      DOUBLE PRECISION,
    RSL_HYD_LST_1        DOUBLE PRECISION,
    RSL_KRAFT_INT_2      DOUBLE PRECISION,
    RSL_HYD_LST_2        DOUBLE PRECISION,
    RSL_KRAFT_INT_3      DOUBLE PRECISION,
    RSL_HYD_LST_3        DOUBLE PRECISION,
    RSL_KRAFT_INT_4      DOUBLE PRECISION,
    RSL_HYD_LST_4        DOUBLE PRECISION,
    RSL_KRAFT_INT_5      DOUBLE PRECISION,
    RSL_HYD_LST_5        DOUBLE PRECISION,
    RSL_SM_TABLE         VARCHAR(80),
    RSL_VGB_KZ           "BOOLEAN",
    RSL_IP_NR            VARCHAR(9),
    RSL_IP_K             VARCHAR(9),
    RSL_IP_CN            VARCHAR(9),
    RSL_IP_ANZ           SMALLINT,
    RSL_IP_GEW           DOUBLE PRECISION,
    RSL_IP_WST           SMALLINT,
    TMBRX_NR             VARCHAR(6),
    TMBRX_L              INTEGER,
    RSL_MAT              SMALLINT,
    RSL_MM               INTEGER,
    RSL_EXTRA            "BOOLEAN"
);

/* Dynamic parts: shock absorbers, struts, energy absorbers, dynamic clamps. DYN_BK_KZ is "J" or not. */
CREATE TABLE PGDYNA (
    DYN_NRN              DOUBLE PRECISION NOT NULL,
    DYN_KBEZ             VARCHAR(4),
    DYN_L_NR             VARCHAR(6),
    DYN_L_NR_K           VARCHAR(6),
    DYN_L_NR_CN          VARCHAR(6),
    DYN_WST              SMALLINT,
    DYN_WST_UNC          SMALLINT,
    DYN_WST_CN           SMALLINT,
    DYN_E                SMALLINT,
    DYN_GEW              DOUBLE PRECISION,
    DYN_BK_KZ            VARCHAR(1),
    DYN_LG_MIN           SMALLINT,
    DYN_LG_MAX           SMALLINT,
    DYN_E_MIN            SMALLINT,
    DYN_E_MAX            SMALLINT,
    DYN_VERST            SMALLINT,
    DYN_HUB              SMALLINT,
    DYN_LAMBDA           SMALLINT,
    DYN_PARA_A           DOUBLE PRECISION,
    DYN_PARA_B           DOUBLE PRECISION,
    DYN_KRAFT            DOUBLE PRECISION,
    DYN_GEW_VER          DOUBLE PRECISION,
    DYN_M_MIN            SMALLINT,
    DYN_M_MAX            SMALLINT,
    DYN_SM_TABLE         VARCHAR(80),
    DYN_IP_NR            VARCHAR(9),
    DYN_IP_K             VARCHAR(9),
    DYN_IP_CN            VARCHAR(9),
    DYN_IP_ANZ           SMALLINT,
    DYN_IP_GEW           DOUBLE PRECISION,
    DYN_VGB_KZ           "BOOLEAN",
    DYN_L_STAT           INTEGER,
    DYN_HYDRO            INTEGER,
    DYN_B1               INTEGER,
    DYN_F                INTEGER
);

/* Cold (cryogenic) support parts. */
CREATE TABLE PGCLDSTA (
    CLD_NRN              DOUBLE PRECISION NOT NULL,
    CLD_KBEZ             VARCHAR(4),
    CLD_KBEZ_I           VARCHAR(4),
    CLD_L_NR             VARCHAR(6),
    CLD_L_NR_K           VARCHAR(6),
    CLD_L_NR_I           VARCHAR(6),
    CLD_L_NR_K_I         VARCHAR(6),
    CLD_WST              INTEGER,
    CLD_WST_UNC          INTEGER,
    CLD_KRAFT            DOUBLE PRECISION,
    CLD_GEW              DOUBLE PRECISION,
    CLD_D_MIN            INTEGER,
    CLD_D_MAX            INTEGER,
    CLD_GEW_MAX          DOUBLE PRECISION,
    CLD_KRAFT_S          DOUBLE PRECISION,
    CLD_KRAFT_F          DOUBLE PRECISION,
    CLD_GEW_VER          DOUBLE PRECISION,
    CLD_N                DOUBLE PRECISION,
    CLD_A                DOUBLE PRECISION,
    CLD_B                DOUBLE PRECISION,
    CLD_SM_TABLE         VARCHAR(80),
    CLD_L_NR57           VARCHAR(6),
    CLD_DENSITY          INTEGER,
    CLD_E                INTEGER,
    CLD_DSGN_T           INTEGER,
    CLD_ISO              INTEGER,
    CLD_DA               DOUBLE PRECISION,
    CLD_AXIAL_F          DOUBLE PRECISION,
    CLD_GEW_G2           DOUBLE PRECISION,
    CLD_GEW_G3           DOUBLE PRECISION,
    CLD_GEW_G4           DOUBLE PRECISION,
    CLD_KG47             DOUBLE PRECISION,
    CLD_KG47G2           DOUBLE PRECISION,
    CLD_KG47G3           DOUBLE PRECISION,
    CLD_KG47G4           DOUBLE PRECISION
);

/* Temperature classes: T_KLASSE is the class of temperatures up to T_TEMP. */
CREATE TABLE TEMDAT (
    T_TEMP               DOUBLE PRECISION NOT NULL,
    T_KLASSE             INTEGER
);

/* Pipe diameters. The pick lists show the first two columns: the outside diameter in mm and its
   inch designation as the inch-mode edits accept it; keep them first. TYPnn mark the diameters
   available for the cold part types 40, 54, 56/57 and 58. */
CREATE TABLE DURDAT (
    D_R_DM               DOUBLE PRECISION,
    D_R_DM_I             VARCHAR(16),
    D_R_DI               DOUBLE PRECISION,
    D_MIN_ABS            DOUBLE PRECISION,
    D_MAX_ABS            DOUBLE PRECISION,
    D_EMAX_MM            DOUBLE PRECISION,
    D_EMIN_MM            DOUBLE PRECISION,
    D_R_DM_KZ            INTEGER NOT NULL,
    D_NENNWTE            INTEGER,
    D_NENN_INCH          DOUBLE PRECISION,
    D_LG_KZ              VARCHAR(1),
    TYP40                "BOOLEAN",
    TYP54                "BOOLEAN",
    TYP56                "BOOLEAN",
    TYP58                "BOOLEAN"
);

/* Texts, load-group tables and steel profiles, by kind TXT_KZ. Profile rows ("PRF") repeat the
   profile number TXT_NR once per height TXT_NUM, so the number alone does not identify a row. */
CREATE TABLE TXTTAB (
    TXT_KZ               VARCHAR(3) NOT NULL,
    TXT_NR               INTEGER NOT NULL,
    TXT_NUM              DOUBLE PRECISION DEFAULT 0 NOT NULL,
    TXT_TEXT             VARCHAR(254),
    TXT_PRF_B            INTEGER,
    TXT_PRF_T            DOUBLE PRECISION,
    TXT_PRF_HOEHE        INTEGER,
    TXT_PRF_NAME         VARCHAR(10),
    TXT_PRF_BRT_KZ       VARCHAR(1)
);

/* Net prices per price list (currency), part number and width; width 0 for parts not priced by size.
   Part numbers may carry a variant suffix such as G2P or -SP. */
CREATE TABLE PGCURE (
    CUR_IDX              INTEGER NOT NULL,
    CUR_L_NR             VARCHAR(20) NOT NULL,
    CUR_BRT              INTEGER DEFAULT 0 NOT NULL,
    CUR_PRS              DOUBLE PRECISION,
    CUR_PRS_FACTOR       DOUBLE PRECISION,
    CUR_PRS_HD           DOUBLE PRECISION,
    CUR_PRS_HD_FACTOR    DOUBLE PRECISION,
    CUR_RABAT            "BOOLEAN"
);

/* Constant hanger types of the preselection list; Tnn select the hanger family, SPECIAL the special designs. */
CREATE TABLE HAENGER (
    STA_NRN              DOUBLE PRECISION,
    STA_L_NR             VARCHAR(6),
    STA_L_NR_20          VARCHAR(6),
    STA_L_NR_25          VARCHAR(6),
    STA_L_NR_29          VARCHAR(6),
    T20                  "BOOLEAN",
    T21                  "BOOLEAN",
    T25                  "BOOLEAN",
    T29                  "BOOLEAN",
    SPECIAL              "BOOLEAN"
);

/* Spring hanger types of the preselection list, with the spring rate (metric and imperial). */
CREATE TABLE HAENGER_SH (
    STA_NRN              DOUBLE PRECISION,
    STA_L_NR             VARCHAR(6),
    STA_L_NR_20          VARCHAR(6),
    STA_L_NR_25          VARCHAR(6),
    STA_L_NR_29          VARCHAR(6),
    T20                  "BOOLEAN",
    T21                  "BOOLEAN",
    T25                  "BOOLEAN",
    T29                  "BOOLEAN",
    SPECIAL              "BOOLEAN",
    FDR_M                DOUBLE PRECISION,
    FDR_I                DOUBLE PRECISION
);

/* Part-number lists of the single part selection: static parts (metric and imperial catalogue),
   dynamic parts, bearings and saddles. STA_NRN links a row to its catalogue table. */
CREATE TABLE PGREST (
    STA_NRN              DOUBLE PRECISION,
    STA_L_NR             VARCHAR(6),
    STA_L_NR_K           VARCHAR(6)
);

CREATE TABLE PGRESTI (
    STA_NRN              DOUBLE PRECISION,
    STA_L_NR             VARCHAR(6),
    STA_L_NR_K           VARCHAR(6)
);

CREATE TABLE PGRESTY (
    STA_NRN              DOUBLE PRECISION,
    STA_L_NR             VARCHAR(6),
    STA_L_NR_K           VARCHAR(6)
);

CREATE TABLE PGRESTCLD (
    STA_NRN              DOUBLE PRECISION,
    STA_L_NR             VARCHAR(6),
    STA_L_NR_K           VARCHAR(6)
);

/* Materials. */
CREATE TABLE WST (
    W_NR                 INTEGER NOT NULL,
    W_BZ                 VARCHAR(80)
);

/* PTFE sliding plates of the clamp base: permissible load LAST in kN, temperature limit T_MAX in degC. */
CREATE TABLE PLATE70 (
    TYP                  VARCHAR(20),
    TTEXT                VARCHAR(80),
    LAST                 DOUBLE PRECISION,
    T_MAX                INTEGER,
    N8                   VARCHAR(8),
    VERSCHRAUBT          "BOOLEAN",
    RUNDE_FORM           "BOOLEAN"
);

/* Insulation classes of cold supports per diameter code (RD_KZ = DURDAT.D_R_DM_KZ). */
CREATE TABLE CRYOISO (
    RD_KZ                INTEGER,
    ISO_KL               INTEGER,
    ISO_TEXT             VARCHAR(80)
);

CREATE TABLE CRYOISOX (
    RD_KZ                INTEGER,
    ISO_KL               INTEGER,
    ISO_TEXT             VARCHAR(80)
);

ALTER TABLE ABHGNR ADD CONSTRAINT PK_ABHGNR PRIMARY KEY (A_NR);
ALTER TABLE PGSTAT ADD CONSTRAINT PK_PGSTAT PRIMARY KEY (STA_NRN);
ALTER TABLE PGRSRSL ADD CONSTRAINT PK_PGRSRSL PRIMARY KEY (RSL_NRN);
ALTER TABLE PGDYNA ADD CONSTRAINT PK_PGDYNA PRIMARY KEY (DYN_NRN);
ALTER TABLE PGCLDSTA ADD CONSTRAINT PK_PGCLDSTA PRIMARY KEY (CLD_NRN);
ALTER TABLE TEMDAT ADD CONSTRAINT PK_TEMDAT PRIMARY KEY (T_TEMP);
ALTER TABLE DURDAT ADD CONSTRAINT PK_DURDAT PRIMARY KEY (D_R_DM_KZ);
ALTER TABLE TXTTAB ADD CONSTRAINT PK_TXTTAB PRIMARY KEY (TXT_KZ, TXT_NR, TXT_NUM);
ALTER TABLE PGCURE ADD CONSTRAINT PK_PGCURE PRIMARY KEY (CUR_IDX, CUR_L_NR, CUR_BRT);
ALTER TABLE WST ADD CONSTRAINT PK_WST PRIMARY KEY (W_NR);

/* Orders and lookups used by the readers and pick lists. */
CREATE INDEX IDX_TEMDAT_T_KLASSE ON TEMDAT (T_KLASSE);
CREATE INDEX IDX_DURDAT_D_MAX_ABS ON DURDAT (D_MAX_ABS);
CREATE INDEX IDX_DURDAT_D_R_DM ON DURDAT (D_R_DM);
CREATE INDEX IDX_TXTTAB_TXT_NUM ON TXTTAB (TXT_NUM);
CREATE INDEX IDX_HAENGER_STA_NRN ON HAENGER (STA_NRN);
CREATE INDEX IDX_HAENGER_SH_STA_NRN ON HAENGER_SH (STA_NRN);
CREATE INDEX IDX_PGREST_STA_L_NR ON PGREST (STA_L_NR);
CREATE INDEX IDX_CRYOISO_RD_KZ ON CRYOISO (RD_KZ);
CREATE INDEX IDX_CRYOISOX_RD_KZ ON CRYOISOX (RD_KZ);
